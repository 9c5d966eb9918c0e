#pragma once

#include "platform/scheduler.h"
#include "world/world.h"

namespace controls {

// Turning and thrust. A key enables its timer and its release disables it;
// each tick of a running timer turns the craft by 5 degrees or adds one unit
// of thrust.
class Steering {
public:
    Steering(platform::Scheduler& scheduler, world::World& world);

    // Arrow keys start and stop their timer; other keys are ignored.
    void key_down(int key_code);
    void key_up(int key_code);

    // The turn-sensitivity slider's rule: both turn timers tick every
    // max - value + 1 milliseconds.
    void set_turn_interval_from_slider(int value, int max);

    platform::Timer left_timer;
    platform::Timer right_timer;
    platform::Timer Forward_timer;
    platform::Timer back_timer;

private:
    void turn(platform::Timer& timer, float degrees);
    void thrust(platform::Timer& timer, double direction);
    platform::Timer* timer_for(int key_code);

    world::World& world_;
};

} // namespace controls
