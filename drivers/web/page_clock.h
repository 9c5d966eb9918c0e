#pragma once

#include "platform/driver_clock.h"

namespace drivers::web {

// The page's monotonic clock (performance.now) and its one wake-up, which a
// time-out or an earlier animation frame delivers to voidrift_wake.
class PageClock : public platform::DriverClock {
public:
    platform::Microseconds now_us() const override;
    void wake_at(platform::Microseconds at_us) override;
};

} // namespace drivers::web
