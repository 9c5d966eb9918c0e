#pragma once

#include <functional>

#include "platform/scheduler.h"

namespace drivers::web {

// Drives the form's scheduler from the page's monotonic clock
// (performance.now), by the timing rule every driver keeps. It asks the page
// for one wake-up at the next due instant, which a time-out or an earlier
// animation frame delivers, fires what is due and asks again: no polling.
// A browser that throttles a background tab delays the wake-ups; the
// scheduler then fires each late timer once, so the game runs slower, as on
// a busy desktop, and never bursts to catch up.
class PageClock {
public:
    // `after_ticks` runs after every wake-up.
    PageClock(platform::Scheduler& scheduler, std::function<void()> after_ticks);

    // Microseconds since the page started.
    static platform::Microseconds now_us();
    // Starts the form's time over at zero, before any tick: Load runs at
    // instant zero, as on the virtual clock, however long the page took to
    // get its files. Otherwise the timers the form enables as it is made
    // would come due, and tick, before Load has set up the world.
    void restart();
    // Fires the ticks already due, so that an input event sees the clock at
    // its own instant.
    void catch_up();
    // Asks for the wake-up of the earliest due timer, or for the clock tick
    // just after it when one serves both; cancels it when none is enabled.
    // Call after every handler, since handlers enable and retime timers.
    void rearm();
    void wake();

private:
    // The form's time on the page's clock.
    platform::Microseconds form_now_us() const;

    platform::Scheduler& scheduler_;
    std::function<void()> after_ticks_;
    // The page's instant that is the form's instant zero.
    platform::Microseconds origin_us_ = 0;
};

} // namespace drivers::web
