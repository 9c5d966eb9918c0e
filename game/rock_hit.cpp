#include "game/form1.h"
#include "game/rock_placement.h"
#include "maths/sixteen_bit.h"

namespace game {
namespace {

// A small rock that is hit comes back slower than the rocks of the start.
constexpr IncomingSpeeds kReturningSpeeds{
    .top = {.vx = {5, 10}, .vy = {0, 5}},
    .left = {.vx = {0, 5}, .vy = {5, 10}},
    .right = {.vx = {-10, -5}, .vy = {1, 5}},
    .bottom = {.vx = {-10, -5}, .vy = {-5, 5}},
};

} // namespace

// Rocks are never destroyed: a full-size rock shrinks to half where it is and
// flies off faster; a small one comes back at once, full size, on an edge.
void Form1::hit_rock(int rock_index) {
    world::Space_object& rock = world_.objects[static_cast<std::size_t>(rock_index)];
    maths::Random& random = world_.random;

    if (rock.size_flag == world::kShrunk) {
        bring_in_on_edge(rock, random, Width(), Height(), kReturningSpeeds);
        rock.size_flag = world::kFullSize;
        rock.radius = maths::saturate16(rock.radius * 2);
        for (world::Outline_segment& segment : rock.segments) {
            segment.radius1 = maths::saturate16(segment.radius1 * 2);
            segment.radius2 = maths::saturate16(segment.radius2 * 2);
        }
        return;
    }

    rock.size_flag = world::kShrunk;
    for (world::Outline_segment& segment : rock.segments) {
        segment.radius1 = maths::round16(segment.radius1 / 2.0);
        segment.radius2 = maths::round16(segment.radius2 / 2.0);
    }
    rock.radius = maths::round16(rock.radius / 2.0);
    rock.vx = random.random_int(-40, 40);
    rock.vy = random.random_int(-40, 40);
    rock.spin = random.random_single(0.1, 0.7);
}

} // namespace game
