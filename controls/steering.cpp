#include "controls/steering.h"

#include <algorithm>
#include <cstdint>

#include "maths/maths.h"
#include "maths/rounding_point.h"
#include "maths/sixteen_bit.h"
#include "platform/form.h"

namespace controls {
namespace {

// Endless thrust stops at the same speed in every direction: the 16-bit
// range's extra negative value is not used.
std::int16_t thrust_sum(double velocity) {
    return std::max<std::int16_t>(maths::round16(velocity), -INT16_MAX);
}

} // namespace

Steering::Steering(platform::Scheduler& scheduler, world::World& world)
    : left_timer(scheduler, "left_timer", 1, false),
      right_timer(scheduler, "right_timer", 1, false),
      Forward_timer(scheduler, "Forward_timer", 50, false),
      back_timer(scheduler, "back_timer", 50, false),
      world_(world) {
    left_timer.on_tick = [this] { turn(left_timer, -5); };
    right_timer.on_tick = [this] { turn(right_timer, 5); };
    Forward_timer.on_tick = [this] { thrust(Forward_timer, -1); };
    back_timer.on_tick = [this] { thrust(back_timer, 1); };
}

platform::Timer* Steering::timer_for(int key_code) {
    switch (key_code) {
        case platform::key::kLeft: return &left_timer;
        case platform::key::kUp: return &Forward_timer;
        case platform::key::kRight: return &right_timer;
        case platform::key::kDown: return &back_timer;
        default: return nullptr;
    }
}

void Steering::key_down(int key_code) {
    if (platform::Timer* timer = timer_for(key_code)) {
        timer->set_enabled(true);
    }
}

void Steering::key_up(int key_code) {
    if (platform::Timer* timer = timer_for(key_code)) {
        timer->set_enabled(false);
    }
}

void Steering::set_turn_interval_from_slider(int value, int max) {
    left_timer.set_interval(max - value + 1);
    right_timer.set_interval(max - value + 1);
}

void Steering::turn(platform::Timer& timer, float degrees) {
    if (world_.game_over != world::kFalse) {
        timer.set_enabled(false);
    }
    // Left unwrapped here; drawing the craft brings it back into 0..360.
    float& angle = world_.objects[0].angle;
    angle = maths::to_float(angle + degrees);
}

void Steering::thrust(platform::Timer& timer, double direction) {
    if (world_.game_over != world::kFalse) {
        timer.set_enabled(false);
    }
    world::Space_object& craft = world_.objects[0];
    // Measured from the tail: forward thrust (direction -1) pushes along the
    // heading, reverse thrust against it. Each component changes by at most
    // one unit, and only when its share of the push exceeds a half.
    const float tail = maths::to_float(craft.angle - 180.0f);
    craft.vy =
        thrust_sum(maths::to_double(craft.vy + maths::to_double(direction * maths::sin_deg(tail))));
    craft.vx =
        thrust_sum(maths::to_double(craft.vx + maths::to_double(direction * maths::cos_deg(tail))));
}

} // namespace controls
