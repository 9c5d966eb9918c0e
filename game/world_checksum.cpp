#include "game/form1.h"

namespace game {
namespace {

using platform::journal::Checksum;

void add_segment(Checksum& checksum, const Outline_segment& segment) {
    checksum.add(segment.angle1);
    checksum.add(segment.radius1);
    checksum.add(segment.angle2);
    checksum.add(segment.radius2);
    checksum.add(segment.vertex_index);
}

void add_object(Checksum& checksum, const Space_object& object) {
    checksum.add(object.x);
    checksum.add(object.y);
    checksum.add(object.vx);
    checksum.add(object.vy);
    checksum.add(object.angle);
    checksum.add(object.spin);
    checksum.add(object.size_flag);
    checksum.add(object.radius);
    checksum.add(object.segment_count);
    checksum.add(object.segments.size());
    for (const Outline_segment& segment : object.segments) {
        add_segment(checksum, segment);
    }
}

void add_particle(Checksum& checksum, const Particle& particle) {
    checksum.add(particle.x);
    checksum.add(particle.y);
    checksum.add(particle.prev_x);
    checksum.add(particle.prev_y);
    checksum.add(particle.vx);
    checksum.add(particle.vy);
    checksum.add(particle.red);
    checksum.add(particle.green);
    checksum.add(particle.blue);
    checksum.add(particle.life);
    checksum.add(particle.decay);
    checksum.add(particle.active);
}

} // namespace

void Form1::add_world_to(Checksum& checksum) const {
    checksum.add(points);
    checksum.add(game_over);
    checksum.add(lives);
    checksum.add(paused);
    checksum.add(can_fire);
    checksum.add(rock_count);
    checksum.add(free_particles);
    checksum.add(particle_count);
    checksum.add(vertex_count);
    checksum.add(frame_count);
    checksum.add(hyperspace.hyper_charge);
    checksum.add(hyperspace.hyper_flash_interval);
    checksum.add(objects.size());
    for (const Space_object& object : objects) {
        add_object(checksum, object);
    }
    checksum.add(particles.size());
    for (const Particle& particle : particles) {
        add_particle(checksum, particle);
    }
    checksum.add(scores::score_line(game_stuff.scores()));
}

} // namespace game
