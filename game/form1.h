#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/hyperspace.h"
#include "controls/steering.h"
#include "hud/points_display.h"
#include "maths/maths.h"
#include "platform/form.h"
#include "scores/game_stuff.h"
#include "screens/options_menu.h"
#include "screens/start_screen.h"
#include "world/world.h"

namespace game {

// Timers due at the same instant fire in this order, as a fixed-tick game
// runs its tickers: input first, then the world, then the rest. The key-driven
// timers (turning, thrust, then the fire gate) come before the frame tick, so
// a key's effect shows in the frame drawn at that very instant rather than a
// frame later. A timer added to the game goes into this list, or its creation
// fails.
inline constexpr std::array<std::string_view, 13> kTimerOrder{
    "left_timer",          "right_timer",       "Forward_timer",
    "back_timer",          "actual_fire_timer", "fire_timer",
    "Update_craft_timer",  "FPS_timer",         "draw_particles_timer",
    "Hyperspace_recharge", "Flash_timer",       "Flash_hyper_indicator",
    "copyright1"};

// The game window: it owns the world and the controls, composes the parts of
// the game that act on them, and ties their handlers to the form's events.
// One instance holds one game.
class Form1 : public platform::Form {
public:
    // `seed` starts the random generator; `clock` is read into it before every
    // draw. The real game seeds both from the wall clock, tests fix them.
    Form1(std::uint64_t seed, maths::Random::Clock clock);

    void Load() override;
    void Resize() override;
    void KeyDown(int key_code, int shift) override;
    void KeyUp(int key_code, int shift) override;
    void add_world_to(platform::Checksum& checksum) const override;

    world::World& world() { return world_; }
    const world::World& world() const { return world_; }

    // The parts of the window a player sees and uses.
    platform::LineArray& Vertex() { return Vertex_; }
    hud::PointsDisplay& display() { return display_; }
    controls::Steering& steering() { return steering_; }
    controls::Hyperspace& hyperspace() { return hyperspace_; }
    screens::StartScreen& start_screen() { return start_screen_; }
    screens::OptionsMenu& options() { return options_; }
    const scores::Game_stuff& game_stuff() const { return game_stuff_; }
    // A replay keeps the list of scores but leaves the player's file alone.
    void keep_scores_off_disk() { game_stuff_.keep_off_disk(); }

    platform::Timer& Update_craft_timer() { return Update_craft_timer_; }
    platform::Timer& FPS_timer() { return FPS_timer_; }
    platform::Timer& draw_particles_timer() { return draw_particles_timer_; }
    platform::Timer& actual_fire_timer() { return actual_fire_timer_; }
    platform::Timer& fire_timer() { return fire_timer_; }

    // The readout of points and lives, redrawn after every change.
    void redraw_points();

    // The frame tick and its parts.
    void frame_tick();
    void update_objects();
    void end_game();
    void show_frame_rate();
    void draw_object(int index);

    // Outlines.
    void build_outline(int object_index, const std::vector<world::Outline_segment>& records,
                       std::int16_t radius);

    // Rocks.
    void hit_rock(int rock_index);

    // Particles.
    void fire_shot();
    void explode_at(std::int16_t x, std::int16_t y);
    void update_particles();
    void draw_particles();

    // The score file, written at game over.
    void save_high_score();

private:
    void start_game();
    void spawn_rock(int rock_index);
    // Puts the craft back in the middle of the window, at rest.
    void recentre_craft();

    world::World world_;

    // One line per outline segment; element 0 is the hidden template.
    platform::LineArray Vertex_{1, false};
    hud::PointsDisplay display_;

    controls::Steering steering_;
    platform::Timer actual_fire_timer_;
    platform::Timer fire_timer_;
    platform::Timer Update_craft_timer_;
    platform::Timer FPS_timer_;
    platform::Timer draw_particles_timer_;
    controls::Hyperspace hyperspace_;
    screens::StartScreen start_screen_;
    screens::OptionsMenu options_;
    scores::Game_stuff game_stuff_;
};

} // namespace game
