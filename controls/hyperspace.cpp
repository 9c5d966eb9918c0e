/*
 * Spends stored charge to throw the craft to a random spot, then blinks a square there while a bar
 * shows the charge. The jump and the timer ticks work together through shared state: charge and
 * blink interval in the world, and the lines' Visible flags.
 */
#include "controls/hyperspace.h"

#include <algorithm>

#include "maths/rounding_point.h"
#include "maths/sixteen_bit.h"

namespace controls {

Hyperspace::Hyperspace(platform::Form& form, world::World& world)
    : Hyperspace_recharge(form.scheduler(), "Hyperspace_recharge", 1000, false),
      Flash_timer(form.scheduler(), "Flash_timer", 300, false),
      Flash_hyper_indicator(form.scheduler(), "Flash_hyper_indicator", 1000, false),
      form_(form),
      world_(world) {
    // The callbacks capture this, so the object must stay at one address while its timers can
    // fire.
    Hyperspace_recharge.on_tick = [this] { recharge(); };
    Flash_timer.on_tick = [this] { blink_bar(); };
    Flash_hyper_indicator.on_tick = [this] { blink_marker(); };
}

void Hyperspace::add_to(platform::Form& form) {
    form.add(target);
    form.add(hypbar_left);
    form.add(hypbar_right);
    form.add(Hypbar_top);
    form.add(hypbar_bottom);
}

void Hyperspace::jump() {
    std::int16_t& charge = world_.hyper_charge;
    if (charge < kJumpCost) {
        return;
    }
    world::Space_object& craft = world_.objects[0];
    // The x draw comes first: swapping them moves every later jump.
    craft.x = world_.random.random_int(10, maths::to_float(form_.Width() - 10.0f));
    craft.y = world_.random.random_int(10, maths::to_float(form_.Height() - 10.0f));
    charge = static_cast<std::int16_t>(charge - kJumpCost);

    const int x = craft.x;
    const int y = craft.y;
    auto place = [this](int index, int x1, int y1, int x2, int y2) {
        // Summed in int, then held to 16 bits, so the square cannot wrap round: 32600 + 350 gives
        // 32767.
        target(index) = {static_cast<float>(maths::saturate16(x1)),
                         static_cast<float>(maths::saturate16(y1)),
                         static_cast<float>(maths::saturate16(x2)),
                         static_cast<float>(maths::saturate16(y2)), target(index).Visible};
    };
    place(0, x - 350, y - 300, x - 350, y + 300);
    place(1, x + 350, y - 300, x + 350, y + 300);
    place(2, x + 300, y + 350, x - 300, y + 350);
    place(3, x + 300, y - 350, x - 300, y - 350);
    show_marker(true);

    // The blink timer's own interval is left as the last blink set it.
    world_.hyper_flash_interval = 1000;
    Flash_hyper_indicator.set_enabled(true);
}

// From 1000 the interval falls by 25 a tick and must hit 0 exactly to stop. That takes 41 ticks,
// an odd number of flips, so the square that jump showed ends hidden.
void Hyperspace::blink_marker() {
    std::int16_t& interval = world_.hyper_flash_interval;
    show_marker(!target(0).Visible);
    if (interval != 0) {
        Flash_hyper_indicator.set_interval(interval);
        interval = static_cast<std::int16_t>(interval - 25);
    } else {
        Flash_hyper_indicator.set_enabled(false);
        interval = 1000;
        // Flash_timer may have been stopped while the bar was hidden, so bring it back.
        show_bar(true);
    }
}

void Hyperspace::recharge() {
    if (world_.paused != world::kFalse) {
        return;
    }
    std::int16_t& charge = world_.hyper_charge;
    // Tested before the charge grows: a tick from 240 to 250 starts no blinking until the next
    // one, though jump accepts 250 at once.
    Flash_timer.set_enabled(charge >= kJumpCost);
    charge = static_cast<std::int16_t>(std::min<int>(charge + kChargePerTick, kFullCharge));

    platform::Line& l = hypbar_left;
    platform::Line& r = hypbar_right;
    platform::Line& t = Hypbar_top;
    platform::Line& b = hypbar_bottom;
    // The left side stays put and the rest follow it: charge 250 puts the right side at 2640 + 250
    // = 2890.
    r.X1 = maths::to_float(static_cast<float>(charge) + l.X1);
    r.X2 = r.X1;
    r.Y1 = l.Y1;
    r.Y2 = l.Y2;
    t.X2 = r.X1;
    t.X1 = l.X1;
    t.Y1 = l.Y1;
    t.Y2 = l.Y1;
    b.X2 = r.X2;
    b.X1 = l.X1;
    b.Y1 = l.Y2;
    b.Y2 = l.Y2;
}

void Hyperspace::blink_bar() {
    show_bar(!hypbar_left.Visible);
}

void Hyperspace::show_bar(bool visible) {
    hypbar_left.Visible = visible;
    hypbar_right.Visible = visible;
    hypbar_bottom.Visible = visible;
    Hypbar_top.Visible = visible;
}

void Hyperspace::show_marker(bool visible) {
    for (int side = 0; side < target.count(); ++side) {
        target(side).Visible = visible;
    }
}

} // namespace controls
