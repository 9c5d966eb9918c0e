#include "game/form1.h"
#include "game/wrap_around.h"
#include "maths/sixteen_bit.h"

namespace game {

// Every slot moves and ages, live or not; only live particles are tested
// against the rocks. A hit consumes the particle, scores 2 and hits the rock.
void Form1::update_particles() {
    for (int k = 0; k <= world_.particle_count; ++k) {
        world::Particle& particle = world_.particles[static_cast<std::size_t>(k)];
        particle.prev_x = particle.x;
        particle.prev_y = particle.y;
        const int x = particle.x + particle.vx;
        const int y = particle.y + particle.vy;

        // A particle that wraps remembers where it was just before its
        // latest jump, not where it started the step.
        const WrappedPosition wrapped_x = wrap_particle_across(x, Width());
        if (wrapped_x.crossed) {
            particle.prev_x = static_cast<float>(wrapped_x.jumped_from);
            particle.prev_y = static_cast<float>(y);
        }
        const WrappedPosition wrapped_y = wrap_around(y, Height());
        if (wrapped_y.crossed) {
            particle.prev_x = static_cast<float>(wrapped_x.position);
            particle.prev_y = static_cast<float>(wrapped_y.jumped_from);
        }
        particle.x = maths::saturate16(wrapped_x.position);
        particle.y = maths::saturate16(wrapped_y.position);

        if (particle.life > -10) {
            particle.life = maths::saturate16(particle.life - particle.decay);
        }
        if (particle.life < 0) {
            if (particle.active != world::kFalse) {
                world_.free_particle(particle);
            }
            continue;
        }

        for (int j = 1; j <= world_.rock_count; ++j) {
            const world::Space_object& rock = world_.objects[static_cast<std::size_t>(j)];
            const double dx = particle.x - rock.x;
            const double dy = particle.y - rock.y;
            // Squared distances of whole numbers are exact in double
            // precision, so this is the test "distance < radius" without a
            // square root per particle and rock.
            const double radius = rock.radius;
            const bool inside = radius > 0 && dx * dx + dy * dy < radius * radius;
            const bool at_origin = particle.x == 0 && particle.y == 0;
            if (inside && !at_origin) {
                world_.free_particle(particle);
                world_.points = maths::saturate16(world_.points + 2);
                redraw_points();
                hit_rock(j);
                break;
            }
        }
    }
}

// Dots vanish at every repaint, so the live ones are plotted afresh each time.
void Form1::draw_particles() {
    if (world_.paused != world::kFalse) {
        return;
    }
    Refresh();
    for (int i = 0; i <= world_.particle_count; ++i) {
        const world::Particle& particle = world_.particles[static_cast<std::size_t>(i)];
        if (particle.active != world::kFalse) {
            PSet(particle.x, particle.y, particle.red, particle.green, particle.blue);
        }
    }
}

} // namespace game
