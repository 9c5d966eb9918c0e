#pragma once

#include <cstdint>

#include "platform/form.h"
#include "world/world.h"

namespace controls {

// The hyperspace jump: Enter moves the craft to a random place for 250
// charge; a blinking square marks where it landed, and the charge bar right
// of HYPERSPACE grows once a second and blinks while a jump is affordable.
class Hyperspace {
public:
    static constexpr std::int16_t kJumpCost = 250;
    static constexpr std::int16_t kFullCharge = 6000;
    static constexpr std::int16_t kChargePerTick = 10;

    Hyperspace(platform::Form& form, world::World& world);
    void add_to(platform::Form& form);

    void jump();

    // The landing marker: left, right, bottom and top sides.
    platform::LineArray target{4, false};
    // The charge bar, a rectangle as wide as the charge.
    platform::Line hypbar_left{2640, 120, 2640, 360, true};
    platform::Line hypbar_right{2640, 120, 2640, 360, true};
    platform::Line Hypbar_top{2640, 120, 2655, 135, true};
    platform::Line hypbar_bottom{2640, 360, 2655, 375, true};

    platform::Timer Hyperspace_recharge;
    platform::Timer Flash_timer;
    platform::Timer Flash_hyper_indicator;

private:
    void recharge();
    void blink_bar();
    void blink_marker();
    void show_bar(bool visible);
    void show_marker(bool visible);

    platform::Form& form_;
    world::World& world_;
};

} // namespace controls
