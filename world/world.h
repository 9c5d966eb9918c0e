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

    // The score on the readout; a shot that hits a rock adds to it
    // (update_particles), saturating at 32767.
    std::int16_t points = 0;
    // Set by the frame tick when the last life goes; the next frame tick
    // then stops the play timers, shows "GAME OVER" and saves the score.
    Boolean game_over = kFalse;
    // Lives left: 3 at Load, one less per collision (update_objects); below
    // 0 the game is over.
    std::int16_t lives = 0;
    // The pause menu is open; the options menu sets and clears it, and the
    // frame tick and the hyperspace charge leave the world still while it is
    // set.
    Boolean paused = kFalse;
    // The fire gate: Load opens it; the firing timer shoots only while it is
    // set and clears it on each shot; the gate timer sets it again 400 ms on.
    Boolean can_fire = kFalse;
    // Rocks in play, slots 1..rock_count of `objects`; set once by Load.
    std::int16_t rock_count = 0;
    // Dead slots of the particle table waiting to be handed out again;
    // claim_particle_slot and free_particle keep the count.
    std::int16_t free_particles = 0;
    // The highest slot of the particle table ever used; only
    // claim_particle_slot raises it, nothing lowers it.
    std::int16_t particle_count = 0;
    // Shots and debris, slots 0..particle_count; fire_shot and explode_at
    // fill slots, update_particles moves and ends them.
    std::vector<Particle> particles;
    // The last element of the form's outline lines in use; build_outline
    // raises it as Load reads the outline files.
    std::int16_t vertex_count = 0;
    // Slot 0 is the craft, 1..rock_count the rocks. The frame tick moves
    // them, the steering turns and pushes the craft, a jump moves it, and
    // hit_rock shrinks a rock or brings it back full size on an edge.
    std::vector<Space_object> objects;
    // Frames drawn since the frame rate was last shown: the frame tick counts
    // up, the frame-rate timer reads it into the caption and clears it.
    std::int16_t frame_count = 0;

    // The hyperspace charge, up to full: the recharge timer fills it while
    // not paused, and each jump spends its cost.
    std::int16_t hyper_charge = 0;
    // The next delay of the blinking jump marker, in ms: a jump sets it to
    // 1000, each blink takes 25 off until 0 ends the blinking and resets it.
    std::int16_t hyper_flash_interval = 0;

    // The game's one random generator; the clock reading is mixed in before
    // each draw, and a demo records those readings.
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
