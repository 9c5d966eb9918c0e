#pragma once

#include <cstdint>
#include <vector>

#include "game/form1.h"

namespace test {

// Rocks that stay out of the way: each rests in the top-left corner with no
// spin and a collision radius of 0, so no particle can hit it and the craft
// meets one only by landing in that corner.
inline void calm_rocks(game::Form1& form) {
    for (int j = 1; j <= form.world().rock_count; ++j) {
        world::Space_object& rock = form.world().objects[static_cast<std::size_t>(j)];
        rock.x = 0;
        rock.y = 0;
        rock.vx = 0;
        rock.vy = 0;
        rock.spin = 0;
        rock.radius = 0;
    }
}

// A full-size rock at rest at (x, y).
inline void place_rock(game::Form1& form, int index, std::int16_t x, std::int16_t y,
                       std::int16_t radius = 350) {
    world::Space_object& rock = form.world().objects[static_cast<std::size_t>(index)];
    rock.x = x;
    rock.y = y;
    rock.vx = 0;
    rock.vy = 0;
    rock.size_flag = world::kFullSize;
    rock.radius = radius;
}

// A live white particle at (x, y) moving at (vx, vy), in the slot the table
// hands out, filled as shots and debris are (the previous position is left
// as the slot had it).
inline world::World::ClaimedSlot add_particle(game::Form1& form, std::int16_t x, std::int16_t y,
                                              std::int16_t vx = 0, std::int16_t vy = 0) {
    const world::World::ClaimedSlot slot = form.world().claim_particle_slot();
    world::Particle& particle = form.world().particles.at(static_cast<std::size_t>(slot.index));
    particle.x = x;
    particle.y = y;
    particle.vx = vx;
    particle.vy = vy;
    particle.red = 255;
    particle.green = 255;
    particle.blue = 255;
    particle.life = 170;
    particle.decay = 1;
    particle.active = world::kTrue;
    return slot;
}

inline world::Particle& particle(game::Form1& form, int slot) {
    return form.world().particles.at(static_cast<std::size_t>(slot));
}

// The dots plotted since the last repaint (Form1's own `points` is the score).
inline const std::vector<platform::PlottedPoint>& plotted(const game::Form1& form) {
    return static_cast<const platform::Form&>(form).points();
}

inline int inactive_slots(const game::Form1& form) {
    int inactive = 0;
    for (const world::Particle& particle : form.world().particles) {
        inactive += particle.active == world::kFalse ? 1 : 0;
    }
    return inactive;
}

} // namespace test
