#include <cstdint>

#include "game/form1.h"

namespace game {

// The table never shrinks. While freed slots are counted, the lowest
// inactive one is reused; otherwise the table grows by one slot.
Form1::ClaimedSlot Form1::claim_particle_slot() {
    if (free_particles != 0) {
        for (int k = 0; k <= particle_count; ++k) {
            if (particles[static_cast<std::size_t>(k)].active == kFalse) {
                --free_particles;
                return {k, true};
            }
        }
    }
    // Slot numbers are 16-bit. Only a fire key held down through hours of
    // pause fills the table; from then on no particle is made until one dies.
    if (particle_count == INT16_MAX) {
        return {kNoSlot, false};
    }
    ++particle_count;
    particles.resize(static_cast<std::size_t>(particle_count) + 1);
    return {particle_count, false};
}

} // namespace game
