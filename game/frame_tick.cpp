#include <cmath>
#include <string>

#include "game/form1.h"
#include "maths/sixteen_bit.h"

namespace game {
namespace {

// Position sums are formed wider than 16 bits, then brought back inside the
// window: leaving on one side puts the object on the opposite border line.
std::int16_t wrap(int position, float bound) {
    if (static_cast<float>(position) > bound) {
        position = 0;
    }
    if (position < 0) {
        return maths::round16(bound);
    }
    return maths::saturate16(position);
}

} // namespace

void Form1::frame_tick() {
    const bool last_tick = game_over != kFalse;
    if (last_tick) {
        hyperspace.Hyperspace_recharge.set_enabled(false);
        actual_fire_timer.set_enabled(false);
        draw_particles_timer.set_enabled(false);
        fire_timer.set_enabled(false);
        Update_craft_timer.set_enabled(false);
        start_screen.paused_label.Visible = false;
        start_screen.Game_over.Visible = true;
    }
    frame_count = maths::saturate16(frame_count + 1);
    if (paused == kFalse) {
        update_particles();
        update_objects();
    }
    // The last update can still score, when the final collision's debris
    // hits a rock; written after it, the file holds the points on screen.
    if (last_tick) {
        save_high_score();
    }
}

void Form1::update_objects() {
    if (paused == kFalse) {
        for (int i = 0; i <= rock_count; ++i) {
            Space_object& object = objects[static_cast<std::size_t>(i)];
            object.x = wrap(object.x + object.vx, Width());
            object.y = wrap(object.y + object.vy, Height());
        }
    }

    for (int i = 0; i <= rock_count; ++i) {
        if (i != 0) {
            const Space_object& craft = objects[0];
            const Space_object& rock = objects[static_cast<std::size_t>(i)];
            const double dx = craft.x - rock.x;
            const double dy = craft.y - rock.y;
            const double distance = std::sqrt(dy * dy + dx * dx);
            if (distance < rock.radius + craft.radius) {
                hit_rock(i);
                explode_at(craft.x, craft.y);
                Space_object& recentred = objects[0];
                recentred.x = maths::round16(Width() / 2.0f);
                recentred.y = maths::round16(Height() / 2.0f);
                recentred.vx = 0;
                recentred.vy = 0;
                lives = maths::saturate16(lives - 1);
                if (lives < 0) {
                    end_game();
                } else {
                    redraw_points();
                }
            }
        }
        draw_object(i);
    }
}

void Form1::end_game() {
    game_over = kTrue;
}

void Form1::show_frame_rate() {
    Caption =
        "Voidrift II  running @ " + std::to_string(maths::saturate16(frame_count * 2)) + " FPS";
    frame_count = 0;
}

} // namespace game
