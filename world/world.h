#pragma once

#include <cstdint>
#include <vector>

#include "maths/maths.h"
#include "world/records.h"

namespace world {

// The game's state at an instant, apart from the form's controls and timers:
// the score and the flags, the craft and the rocks, the particle table, the
// hyperspace charge and the random generator. The game's rules read and write
// it; the subsystems are handed the one World the window owns.
struct World {
    // `seed` starts the random generator; `clock` is mixed into it before
    // every draw.
    World(std::uint64_t seed, maths::Random::Clock clock);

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
    // Slot 0 is the craft, 1..rock_count the rocks.
    std::vector<Space_object> objects;
    std::int16_t frame_count = 0;

    std::int16_t hyper_charge = 0;
    std::int16_t hyper_flash_interval = 0;

    maths::Random random;

    // While a demo records or replays, the end of every frame tick folds a
    // checksum of the whole world (this included) into it, so that the
    // demo's checks, taken a second apart, see every frame between them.
    // It stays 0 in normal play, where nobody compares.
    std::uint64_t frame_hash = 0;

    // The particle table: slots 0..particle_count, never shrinking; a dead
    // particle's slot is counted free and handed out again.
    struct ClaimedSlot {
        int index;
        bool reused;
    };
    static constexpr int kNoSlot = -1;
    // The lowest free slot while any is counted, else a new one at the end;
    // kNoSlot once the table has every slot a 16-bit number can name.
    ClaimedSlot claim_particle_slot();
    // Ends a particle's life and counts its slot free.
    void free_particle(Particle& particle);
};

} // namespace world
