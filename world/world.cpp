#include "world/world.h"

#include <utility>

namespace world {

World::World(std::uint64_t seed, maths::Random::Clock clock) : random(seed, std::move(clock)) {}

World::ClaimedSlot World::claim_particle_slot() {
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

void World::free_particle(Particle& particle) {
    particle.life = -1;
    particle.active = kFalse;
    ++free_particles;
}

} // namespace world
