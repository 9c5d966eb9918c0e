#pragma once

#include <cstdint>
#include <string>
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
    void add_world_to(platform::journal::Checksum& checksum) const override;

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
    std::vector<world::Outline_segment> load_outline(const char* file_name);

    world::World world_;

    // One line per outline segment; element 0 is the hidden template.
    platform::LineArray Vertex_{1, false};
    hud::PointsDisplay display_;

    // Timers are created in the order of the members below, the subsystems'
    // timers with their subsystem, and timers due at the same instant fire in
    // that order: the key-driven ones first (turning, thrust, then the fire
    // gate), then the frame tick, then the rest. A game reads its input, then
    // moves, then draws, so a key's effect shows in the frame drawn at that
    // very instant rather than a frame later. Keep this order when adding a
    // timer or a part that owns one.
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
