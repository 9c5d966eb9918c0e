#pragma once

#include <algorithm>

#include "platform/driver_clock.h"

namespace test {

// A driver clock that a test moves itself, straight to each wake-up asked
// for: an on-screen replay's pacing, played as fast as the machine goes.
class SteppedClock : public platform::DriverClock {
public:
    platform::Microseconds now_us() const override { return now_us_; }
    void wake_at(platform::Microseconds at_us) override { wake_us_ = at_us; }
    // Moves the clock to the wake-up asked for; false when none is.
    bool to_the_wake_up() {
        if (wake_us_ < 0) {
            return false;
        }
        now_us_ = std::max(now_us_, wake_us_);
        wake_us_ = -1;
        return true;
    }

private:
    // Not zero, so that a pacer's instants are not the demo's.
    platform::Microseconds now_us_ = 1'000'000;
    platform::Microseconds wake_us_ = -1;
};

} // namespace test
