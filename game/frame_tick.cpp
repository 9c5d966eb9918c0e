/*
 * Advances the game by one frame and closes it after the last life is lost. Each tick counts the
 * frame and, unless the game is paused, updates the particles and then the objects. end_game()
 * only raises a flag, which the next tick reads at its start: that tick stops the timers, still
 * runs its update, and then saves the score.
 */
#include <cmath>
#include <string>

#include "game/form1.h"
#include "game/wrap_around.h"
#include "maths/sixteen_bit.h"

namespace game {

void Form1::frame_tick() {
    const bool last_tick = world_.game_over != world::kFalse;
    if (last_tick) {
        hyperspace_.Hyperspace_recharge.set_enabled(false);
        actual_fire_timer_.set_enabled(false);
        draw_particles_timer_.set_enabled(false);
        fire_timer_.set_enabled(false);
        Update_craft_timer_.set_enabled(false);
        start_screen_.paused_label.Visible = false;
        start_screen_.Game_over.Visible = true;
    }
    // Counted during a pause too, so the caption's rate measures ticks rather than updates.
    world_.frame_count = maths::saturate16(world_.frame_count + 1);
    if (world_.paused == world::kFalse) {
        update_particles();
        update_objects();
    }
    // The last update can still score, when the final collision's debris
    // hits a rock; written after it, the file holds the points on screen.
    if (last_tick) {
        save_high_score();
    }
    if (keeps_frame_hashes()) {
        fold_frame_hash(world_.frame_hash);
    }
}

void Form1::update_objects() {
    std::vector<world::Space_object>& objects = world_.objects;
    if (world_.paused == world::kFalse) {
        for (int i = 0; i <= world_.rock_count; ++i) {
            world::Space_object& object = objects[static_cast<std::size_t>(i)];
            object.x = maths::saturate16(wrap_around(object.x + object.vx, Width()).position);
            object.y = maths::saturate16(wrap_around(object.y + object.vy, Height()).position);
        }
    }

    for (int i = 0; i <= world_.rock_count; ++i) {
        if (i != 0) {
            const world::Space_object& craft = objects[0];
            const world::Space_object& rock = objects[static_cast<std::size_t>(i)];
            const double dx = craft.x - rock.x;
            const double dy = craft.y - rock.y;
            const double distance = std::sqrt(dy * dy + dx * dx);
            // Circles that just touch do not collide: radii 10 and 15 with dx 15 and dy 20 give a
            // distance of 25, which is not below 25.
            if (distance < rock.radius + craft.radius) {
                hit_rock(i);
                // The debris needs the place of the collision, so it is launched before the craft
                // is moved back to the middle.
                explode_at(craft.x, craft.y);
                recentre_craft();
                world_.lives = maths::saturate16(world_.lives - 1);
                // A hit with 1 life left gives 0 and play goes on; a hit with 0 left gives -1 and
                // ends the game.
                if (world_.lives < 0) {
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
    world_.game_over = world::kTrue;
}

void Form1::show_frame_rate() {
    // The timer behind this runs every half second, so the count is doubled: 30 frames show as 60
    // FPS.
    Caption = name() + "  running @ " + std::to_string(maths::saturate16(world_.frame_count * 2)) +
              " FPS";
    world_.frame_count = 0;
}

} // namespace game
