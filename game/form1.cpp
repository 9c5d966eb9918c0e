/*
 * Sets up the game window and turns key, button and timer events into calls on its parts. The
 * constructor registers the controls and ties the timer handlers. The frame timer is created
 * disabled, and start_game() enables it together with the hyperspace recharge; from then on its
 * ticks drive the game through frame_tick(). Keys go to hyperspace, the options menu, the fire
 * timer or, by default, steering.
 */
#include "game/form1.h"

#include <utility>

namespace game {

// Members are built in the order the header declares them, whatever the order here. The options
// menu takes references to two labels of start_screen_, so start_screen_ has to stay declared
// before options_.
Form1::Form1(std::uint64_t seed, maths::Random::Clock clock)
    : Form(std::vector<std::string>(kTimerOrder.begin(), kTimerOrder.end()), "Voidrift II"),
      world_(seed, std::move(clock)),
      steering_(scheduler(), world_),
      actual_fire_timer_(scheduler(), "actual_fire_timer", 1, false),
      fire_timer_(scheduler(), "fire_timer", 400, false),
      Update_craft_timer_(scheduler(), "Update_craft_timer", 1, false),
      FPS_timer_(scheduler(), "FPS_timer", 500, true),
      draw_particles_timer_(scheduler(), "draw_particles_timer", 40, true),
      hyperspace_(*this, world_),
      start_screen_(scheduler()),
      options_(*this, world_, start_screen_.paused_label, start_screen_.Game_over) {
    Caption = name();

    // Lines first, so that every frame and label covers them.
    add(Vertex_);
    display_.add_to(*this);
    hyperspace_.add_to(*this);
    start_screen_.add_to(*this);
    options_.add_to(*this);

    Update_craft_timer_.on_tick = [this] { frame_tick(); };
    FPS_timer_.on_tick = [this] { show_frame_rate(); };
    draw_particles_timer_.on_tick = [this] {
        if (world_.particle_count != 0) {
            draw_particles();
        }
    };
    // While Space is held this runs at every tick, but it fires only when can_fire is set. A shot
    // clears the flag; fire_timer_ sets it again once its interval of 400 has passed, then stops
    // itself. Releasing Space stops only this timer, so tapping the key does not shorten the wait.
    actual_fire_timer_.on_tick = [this] {
        fire_timer_.set_enabled(true);
        if (world_.can_fire != world::kFalse) {
            fire_shot();
            world_.can_fire = world::kFalse;
        }
    };
    fire_timer_.on_tick = [this] {
        world_.can_fire = world::kTrue;
        fire_timer_.set_enabled(false);
    };
    start_screen_.Command5.on_click = [this] { start_game(); };
    options_.on_turn_sensitivity_change = [this](int value, int max) {
        steering_.set_turn_interval_from_slider(value, max);
    };
}

void Form1::start_game() {
    start_screen_.Name_frame.Visible = false;
    Update_craft_timer_.set_enabled(true);
    hyperspace_.Hyperspace_recharge.set_enabled(true);
}

void Form1::Resize() {
    start_screen_.centre_name_frame(Width(), Height());
}

// The key handlers act the same in every state of the game: during name
// entry, in the options menu and after game over.
void Form1::KeyDown(int key_code, int /*shift*/) {
    switch (key_code) {
        case platform::key::kEnter: hyperspace_.jump(); break;
        case platform::key::kEscape:
        case platform::key::kP: options_.toggle(); break;
        case platform::key::kSpace: actual_fire_timer_.set_enabled(true); break;
        default: steering_.key_down(key_code); break;
    }
}

void Form1::KeyUp(int key_code, int /*shift*/) {
    if (key_code == platform::key::kSpace) {
        actual_fire_timer_.set_enabled(false);
        return;
    }
    steering_.key_up(key_code);
}

void Form1::redraw_points() {
    display_.redraw(world_.points, world_.lives);
}

void Form1::save_high_score() {
    const std::string problem =
        game_stuff_.save_high_score(start_screen_.Name_box.Text, world_.points);
    // Empty text means there is nothing to report.
    if (!problem.empty()) {
        message_box(problem, scores::kScoreFileName);
    }
}

} // namespace game
