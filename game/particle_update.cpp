#include "game/form1.h"
#include "maths/sixteen_bit.h"

namespace game {

// Every slot moves and ages, live or not; only live particles are tested
// against the rocks. A hit consumes the particle, scores 2 and hits the rock.
void Form1::update_particles() {
    for (int k = 0; k <= particle_count; ++k) {
        Particle& particle = particles[static_cast<std::size_t>(k)];
        particle.prev_x = particle.x;
        particle.prev_y = particle.y;
        int x = particle.x + particle.vx;
        int y = particle.y + particle.vy;

        const float w = Width();
        const float h = Height();
        if (x < 0) {
            particle.prev_x = static_cast<float>(x);
            particle.prev_y = static_cast<float>(y);
            x = maths::round16(w);
        }
        if (static_cast<float>(x) > w) {
            particle.prev_x = static_cast<float>(x);
            particle.prev_y = static_cast<float>(y);
            x = 0;
        }
        if (static_cast<float>(y) > h) {
            particle.prev_x = static_cast<float>(x);
            particle.prev_y = static_cast<float>(y);
            y = 0;
        }
        if (y < 0) {
            particle.prev_x = static_cast<float>(x);
            particle.prev_y = static_cast<float>(y);
            y = maths::round16(h);
        }
        particle.x = maths::saturate16(x);
        particle.y = maths::saturate16(y);

        if (particle.life > -10) {
            particle.life = maths::saturate16(particle.life - particle.decay);
        }
        if (particle.life < 0) {
            if (particle.active != kFalse) {
                ++free_particles;
                particle.active = kFalse;
                particle.life = -1;
            }
            continue;
        }

        for (int j = 1; j <= rock_count; ++j) {
            const Space_object& rock = objects[static_cast<std::size_t>(j)];
            const double dx = particle.x - rock.x;
            const double dy = particle.y - rock.y;
            // Squared distances of whole numbers are exact in double
            // precision, so this is the test "distance < radius" without a
            // square root per particle and rock.
            const double radius = rock.radius;
            const bool inside = radius > 0 && dx * dx + dy * dy < radius * radius;
            const bool at_origin = particle.x == 0 && particle.y == 0;
            if (inside && !at_origin) {
                particle.life = -1;
                particle.active = kFalse;
                ++free_particles;
                points = maths::saturate16(points + 2);
                redraw_points();
                hit_rock(j);
                break;
            }
        }
    }
}

// Dots vanish at every repaint, so the live ones are plotted afresh each time.
void Form1::draw_particles() {
    if (paused != kFalse) {
        return;
    }
    Refresh();
    for (int i = 0; i <= particle_count; ++i) {
        const Particle& particle = particles[static_cast<std::size_t>(i)];
        if (particle.active != kFalse) {
            PSet(particle.x, particle.y, particle.red, particle.green, particle.blue);
        }
    }
}

} // namespace game
