#pragma once

#include <functional>

#include "platform/driver_clock.h"
#include "platform/form.h"

namespace platform {

// Drives a form's scheduler from a driver's clock, by the timing rule every
// driver keeps (see Scheduler). It asks the driver for one wake-up at the
// next due instant, fires what is due and asks again: no polling, and no
// burst of missed ticks after a stall, since the scheduler fires each late
// timer once per wake-up. A browser that throttles a background tab, or a
// busy desktop, makes the game run slower, never differently.
class FormClock {
public:
    // `after_ticks` runs after every wake-up that fired ticks.
    FormClock(Form& form, DriverClock& clock, std::function<void()> after_ticks);

    // The form's time: microseconds since the last restart.
    Microseconds now_us() const;
    // Starts the form's time over at zero, before any tick: Load runs at
    // instant zero, as on the virtual clock, however long the window took to
    // come into sight. Otherwise the timers the form enables as it is made
    // would come due, and tick, before Load has set up the world.
    void restart();
    // Fires the ticks already due, so that an input event sees the clock at
    // its own instant: a timer it enables then counts a full period from now.
    void catch_up();
    // Asks for the wake-up of the earliest due timer, or of the clock tick
    // just after it when one serves both; cancels it when none is enabled,
    // and for good once the form has unloaded ("Exit"). Call after every
    // handler, since handlers enable and retime timers.
    void rearm();
    // The driver calls this when the wake-up it was asked for comes.
    void wake();

private:
    Form& form_;
    DriverClock& clock_;
    std::function<void()> after_ticks_;
    // The driver's instant that is the form's instant zero.
    Microseconds origin_us_ = 0;
};

} // namespace platform
