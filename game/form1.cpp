#include "game/form1.h"

namespace game {

Form1::Form1(std::uint64_t seed, maths::Random::Clock clock)
    : random(seed, std::move(clock)),
      steering(scheduler(), objects, game_over),
      actual_fire_timer(scheduler(), "actual_fire_timer", 1, false),
      fire_timer(scheduler(), "fire_timer", 400, false),
      Update_craft_timer(scheduler(), "Update_craft_timer", 1, false),
      FPS_timer(scheduler(), "FPS_timer", 500, true),
      draw_particles_timer(scheduler(), "draw_particles_timer", 40, true),
      hyperspace(*this, objects, paused, random),
      start_screen(scheduler()),
      options(*this, paused, game_over, start_screen.paused_label, start_screen.Game_over) {
    Caption = "Voidrift II";

    // Lines first, so that every frame and label covers them.
    add(Vertex);
    display.add_to(*this);
    hyperspace.add_to(*this);
    start_screen.add_to(*this);
    options.add_to(*this);

    Update_craft_timer.on_tick = [this] { frame_tick(); };
    FPS_timer.on_tick = [this] { show_frame_rate(); };
    draw_particles_timer.on_tick = [this] {
        if (particle_count != 0) {
            draw_particles();
        }
    };
    actual_fire_timer.on_tick = [this] {
        fire_timer.set_enabled(true);
        if (can_fire != kFalse) {
            fire_shot();
            can_fire = kFalse;
        }
    };
    fire_timer.on_tick = [this] {
        can_fire = kTrue;
        fire_timer.set_enabled(false);
    };
    start_screen.Command5.on_click = [this] { start_game(); };
    options.on_turn_sensitivity_change = [this](int value, int max) {
        steering.set_turn_interval_from_slider(value, max);
    };
}

void Form1::start_game() {
    start_screen.Name_frame.Visible = false;
    Update_craft_timer.set_enabled(true);
    hyperspace.Hyperspace_recharge.set_enabled(true);
}

void Form1::Resize() {
    start_screen.centre_name_frame(Width(), Height());
}

// The key handlers act the same in every state of the game: during name
// entry, in the options menu and after game over.
void Form1::KeyDown(int key_code, int /*shift*/) {
    switch (key_code) {
        case platform::key::kEnter: hyperspace.jump(); break;
        case platform::key::kEscape:
        case platform::key::kP: options.toggle(); break;
        case platform::key::kSpace: actual_fire_timer.set_enabled(true); break;
        default: steering.key_down(key_code); break;
    }
}

void Form1::KeyUp(int key_code, int /*shift*/) {
    if (key_code == platform::key::kSpace) {
        actual_fire_timer.set_enabled(false);
        return;
    }
    steering.key_up(key_code);
}

void Form1::redraw_points() {
    display.redraw(points, lives);
}

void Form1::save_high_score() {
    const std::string problem = game_stuff.save_high_score(start_screen.Name_box.Text, points);
    if (!problem.empty()) {
        message_box(problem);
    }
}

} // namespace game
