/*
 * Feeds the state of a game into a checksum, field by field. add_world_to passes the counters
 * first, then the objects with their segments, the particle slots, the state of the random
 * generator, and last the frame hash and a saved line. Two sums can be compared only when both
 * were taken over the same fields in the same order.
 */
#include "game/form1.h"

namespace game {
namespace {

using platform::Checksum;

void add_segment(Checksum& checksum, const world::Outline_segment& segment) {
    checksum.add(segment.angle1);
    checksum.add(segment.radius1);
    checksum.add(segment.angle2);
    checksum.add(segment.radius2);
    checksum.add(segment.vertex_index);
}

void add_object(Checksum& checksum, const world::Space_object& object) {
    checksum.add(object.x);
    checksum.add(object.y);
    checksum.add(object.vx);
    checksum.add(object.vy);
    checksum.add(object.angle);
    checksum.add(object.spin);
    checksum.add(object.size_flag);
    checksum.add(object.radius);
    checksum.add(object.segment_count);
    // The length goes in ahead of the elements and marks where this object's segments end. Once
    // build_outline has added a segment it is one more than segment_count, because numbering
    // starts at 1; element 0 is summed as well.
    checksum.add_64(object.segments.size());
    for (const world::Outline_segment& segment : object.segments) {
        add_segment(checksum, segment);
    }
}

void add_particle(Checksum& checksum, const world::Particle& particle) {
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
    const world::World& world = world_;
    checksum.add(world.points);
    checksum.add(world.game_over);
    checksum.add(world.lives);
    checksum.add(world.paused);
    checksum.add(world.can_fire);
    checksum.add(world.rock_count);
    checksum.add(world.free_particles);
    checksum.add(world.particle_count);
    checksum.add(world.vertex_count);
    checksum.add(world.frame_count);
    checksum.add(world.hyper_charge);
    checksum.add(world.hyper_flash_interval);
    checksum.add_64(world.objects.size());
    for (const world::Space_object& object : world.objects) {
        add_object(checksum, object);
    }
    checksum.add_64(world.particles.size());
    // Dead slots are summed too, since update_particles goes on moving them.
    for (const world::Particle& particle : world.particles) {
        add_particle(checksum, particle);
    }
    // Worlds that look alike but stand at different points of the random sequence differ here.
    for (const std::uint64_t word : world.random.state()) {
        checksum.add_64(word);
    }
    checksum.add_64(world.frame_hash);
    checksum.add(game_stuff_.saved_line());
}

} // namespace game
