#pragma once

#include "platform/microseconds.h"

namespace platform {

// The one clock a driver has, and the one wake-up it can be asked for: the
// real window's monotonic clock and its single-shot timer, the page's
// performance.now() and its time-outs. What to do on that clock (the wake-up
// rule, a replay's pace) is written once, above it, and each driver only
// answers these two questions.
class DriverClock {
public:
    virtual ~DriverClock() = default;

    // Microseconds on the driver's monotonic clock, from an origin of its own.
    virtual Microseconds now_us() const = 0;
    // Wakes whoever owns this clock once now_us() reaches `at_us`, never
    // earlier; a later call replaces the wake-up, a negative instant cancels it.
    virtual void wake_at(Microseconds at_us) = 0;
};

} // namespace platform
