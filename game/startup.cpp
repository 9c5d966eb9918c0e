#include <optional>
#include <string>

#include "game/form1.h"
#include "game/outline_loader.h"
#include "game/rock_placement.h"
#include "maths/sixteen_bit.h"

namespace game {
namespace {

// Rocks start drifting into the field: from the top and left edges right and
// down, from the right edge left and down, from the bottom edge left and up.
constexpr IncomingSpeeds kStartingSpeeds{
    .top = {.vx = {10, 15}, .vy = {5, 10}},
    .left = {.vx = {5, 10}, .vy = {10, 15}},
    .right = {.vx = {-10, -5}, .vy = {5, 10}},
    .bottom = {.vx = {-10, -5}, .vy = {-10, -5}},
};

} // namespace

void Form1::Load() {
    world_.particles.assign(1, world::Particle{});
    world_.objects.assign(11, world::Space_object{});

    recentre_craft();
    world_.objects[0].angle = 270.0f;

    world_.lives = 3;
    redraw_points();
    world_.can_fire = world::kTrue;

    build_outline(0, load_outline(*this, "ship.txt"), 200);
    const std::vector<world::Outline_segment> rock_outline = load_outline(*this, "asteroid.txt");

    world_.rock_count = 10;
    world_.objects.resize(static_cast<std::size_t>(world_.rock_count) + 1);
    for (int i = 1; i <= world_.rock_count; ++i) {
        spawn_rock(i);
        build_outline(i, rock_outline, 350);
    }

    start_screen_.centre_name_frame(Width(), Height());
}

void Form1::spawn_rock(int rock_index) {
    bring_in_on_edge(world_.objects[static_cast<std::size_t>(rock_index)], world_.random, Width(),
                     Height(), kStartingSpeeds);
}

void Form1::recentre_craft() {
    world::Space_object& craft = world_.objects[0];
    craft.x = maths::round16(Width() / 2.0f);
    craft.y = maths::round16(Height() / 2.0f);
    craft.vx = 0;
    craft.vy = 0;
}

void Form1::build_outline(int object_index, const std::vector<world::Outline_segment>& records,
                          std::int16_t radius) {
    world::Space_object& object = world_.objects[static_cast<std::size_t>(object_index)];
    for (const world::Outline_segment& record : records) {
        // Element numbers are 16-bit: an outline that would need more line
        // elements than that keeps the segments that fit.
        if (world_.vertex_count == INT16_MAX) {
            return;
        }
        ++object.segment_count;
        object.segments.resize(static_cast<std::size_t>(object.segment_count) + 1);
        world::Outline_segment& segment =
            object.segments[static_cast<std::size_t>(object.segment_count)];
        segment = record;
        object.radius = radius;
        if (object_index != 0) {
            object.size_flag = world::kFullSize;
        }
        ++world_.vertex_count;
        Vertex_.load(world_.vertex_count);
        segment.vertex_index = world_.vertex_count;
    }
}

} // namespace game
