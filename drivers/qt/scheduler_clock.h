#pragma once

#include <QTimer>
#include <functional>

#include "drivers/qt/monotonic_clock.h"
#include "platform/scheduler.h"

namespace drivers::qt {

// Drives the form's scheduler from the monotonic clock. It sleeps in one
// precise single-shot timer until the next tick is due, fires what is due,
// and sleeps again: no polling, and no burst of missed ticks after a stall
// (the scheduler fires each timer at most once per wake-up).
class SchedulerClock {
public:
    // `after_ticks` runs after every wake-up that fired ticks.
    SchedulerClock(platform::Scheduler& scheduler, std::function<void()> after_ticks);

    // Microseconds since the clock was made, or since it last started over.
    platform::Microseconds now_us() const;
    // Starts the form's time over at zero, before any tick: Load runs at
    // instant zero, as on the virtual clock, however long the window took to
    // come into sight. Otherwise the timers the form enables as it is made
    // would come due, and tick, before Load has set up the world.
    void restart();
    // Fires the ticks already due, so that an input event sees the clock at
    // its own instant: a timer it enables then counts a full period from now.
    void catch_up();
    // Sets the wake-up for the earliest due timer, or for the clock tick just
    // after it when one serves both; stops when none is enabled. Call after
    // every handler, since handlers enable and retime timers.
    void rearm();

private:
    void wake();

    platform::Scheduler& scheduler_;
    std::function<void()> after_ticks_;
    Stopwatch elapsed_;
    QTimer wake_timer_;
};

} // namespace drivers::qt
