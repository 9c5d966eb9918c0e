#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/hyperspace.h"
#include "controls/steering.h"
#include "game/outline_loader.h"
#include "game/records.h"
#include "hud/points_display.h"
#include "maths/maths.h"
#include "platform/form.h"
#include "scores/game_stuff.h"
#include "screens/options_menu.h"
#include "screens/start_screen.h"

namespace game {

// The game window: all of the game's state, its controls and timers, and the
// handlers that tie them together. One instance holds one game.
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

    // The readout of points and lives, redrawn after every change.
    void redraw_points();

    // World state.
    std::int16_t points = 0;
    Boolean game_over = kFalse;
    std::int16_t lives = 0;
    Boolean paused = kFalse;
    Boolean can_fire = kFalse;
    std::int16_t rock_count = 0;
    std::int16_t free_particles = 0;
    std::int16_t particle_count = 0;
    std::vector<Particle> particles;
    std::int16_t vertex_count = 0;
    std::vector<Space_object> objects;
    std::int16_t frame_count = 0;

    maths::Random random;

    // One line per outline segment; element 0 is the hidden template.
    platform::LineArray Vertex{1, false};
    hud::PointsDisplay display;

    platform::Timer Update_craft_timer;
    platform::Timer FPS_timer;
    platform::Timer draw_particles_timer;
    platform::Timer actual_fire_timer;
    platform::Timer fire_timer;

    controls::Steering steering;
    controls::Hyperspace hyperspace;
    screens::StartScreen start_screen;
    screens::OptionsMenu options;
    scores::Game_stuff game_stuff;

    // The frame tick and its parts.
    void frame_tick();
    void update_objects();
    void end_game();
    void show_frame_rate();
    void draw_object(int index);

    // Outlines.
    void build_outline(int object_index, const std::vector<Outline_segment>& records,
                       std::int16_t radius);

    // Rocks.
    void hit_rock(int rock_index);

    // Particles.
    struct ClaimedSlot {
        int index;
        bool reused;
    };
    static constexpr int kNoSlot = -1;
    ClaimedSlot claim_particle_slot();
    void fire_shot();
    void explode_at(std::int16_t x, std::int16_t y);
    void update_particles();
    void draw_particles();

    // The score file, written at game over.
    void save_high_score();

private:
    void start_game();
    void spawn_rock(int rock_index);
    std::vector<Outline_segment> load_outline(const char* file_name);
};

} // namespace game
