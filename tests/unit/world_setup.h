#pragma once

#include <cstdint>
#include <vector>

#include "game/form1.h"

namespace test {

// Rocks that stay out of the way: each rests in the top-left corner with no
// spin and a collision radius of 0, so no particle can hit it and the craft
// meets one only by landing in that corner.
inline void calm_rocks(game::Form1& form) {
    for (int j = 1; j <= form.rock_count; ++j) {
        game::Space_object& rock = form.objects[static_cast<std::size_t>(j)];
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
    game::Space_object& rock = form.objects[static_cast<std::size_t>(index)];
    rock.x = x;
    rock.y = y;
    rock.vx = 0;
    rock.vy = 0;
    rock.size_flag = game::kFullSize;
    rock.radius = radius;
}

// A live white particle at (x, y) moving at (vx, vy), in the slot the table
// hands out, filled as shots and debris are (the previous position is left
// as the slot had it).
inline game::Form1::ClaimedSlot add_particle(game::Form1& form, std::int16_t x, std::int16_t y,
                                             std::int16_t vx = 0, std::int16_t vy = 0) {
    const game::Form1::ClaimedSlot slot = form.claim_particle_slot();
    game::Particle& particle = form.particles.at(static_cast<std::size_t>(slot.index));
    particle.x = x;
    particle.y = y;
    particle.vx = vx;
    particle.vy = vy;
    particle.red = 255;
    particle.green = 255;
    particle.blue = 255;
    particle.life = 170;
    particle.decay = 1;
    particle.active = game::kTrue;
    return slot;
}

inline game::Particle& particle(game::Form1& form, int slot) {
    return form.particles.at(static_cast<std::size_t>(slot));
}

// The dots plotted since the last repaint (Form1's own `points` is the score).
inline const std::vector<platform::PlottedPoint>& plotted(const game::Form1& form) {
    return static_cast<const platform::Form&>(form).points();
}

inline int inactive_slots(const game::Form1& form) {
    int inactive = 0;
    for (const game::Particle& particle : form.particles) {
        inactive += particle.active == game::kFalse ? 1 : 0;
    }
    return inactive;
}

} // namespace test
