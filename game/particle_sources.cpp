#include "game/form1.h"
#include "maths/maths.h"
#include "maths/rounding_point.h"
#include "maths/sixteen_bit.h"

namespace game {
namespace {

constexpr double kMuzzleSpeed = 40;
constexpr double kDebrisSpeed = 20;
constexpr std::int16_t kParticleLife = 170;

// A white particle leaving (x, y) along `heading`. Only a slot new to the
// table carries the craft's velocity on top; a reused slot leaves at the
// bare speed whatever the craft does.
void launch(world::Particle& particle, bool reused, std::int16_t x, std::int16_t y, double heading,
            double speed, const world::Space_object& craft) {
    const double carried_vx = reused ? 0 : craft.vx;
    const double carried_vy = reused ? 0 : craft.vy;
    particle.x = x;
    particle.y = y;
    particle.vx = maths::round16(
        maths::to_double(maths::to_double(maths::cos_deg(heading) * speed) + carried_vx));
    particle.vy = maths::round16(
        maths::to_double(maths::to_double(maths::sin_deg(heading) * speed) + carried_vy));
    particle.red = 255;
    particle.green = 255;
    particle.blue = 255;
    particle.life = kParticleLife;
    particle.decay = 1;
    particle.active = world::kTrue;
}

} // namespace

void Form1::fire_shot() {
    const world::World::ClaimedSlot slot = world_.claim_particle_slot();
    if (slot.index == world::World::kNoSlot) {
        return;
    }
    const world::Space_object& craft = world_.objects[0];
    launch(world_.particles[static_cast<std::size_t>(slot.index)], slot.reused, craft.x, craft.y,
           craft.angle, kMuzzleSpeed, craft);
}

// Twelve pieces of debris in evenly spaced directions, 0, 30, ... 330 degrees.
void Form1::explode_at(std::int16_t x, std::int16_t y) {
    for (int k = 1; k <= 12; ++k) {
        const world::World::ClaimedSlot slot = world_.claim_particle_slot();
        if (slot.index == world::World::kNoSlot) {
            return;
        }
        launch(world_.particles[static_cast<std::size_t>(slot.index)], slot.reused, x, y,
               (k - 1) * 30.0, kDebrisSpeed, world_.objects[0]);
    }
}

} // namespace game
