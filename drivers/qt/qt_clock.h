#pragma once

#include <QTimer>
#include <functional>

#include "platform/driver_clock.h"

namespace drivers::qt {

// The monotonic clock, and one precise single-shot Qt timer for the wake-up:
// the clock sleeps until it is due, never polls.
class QtClock : public platform::DriverClock {
public:
    // `on_wake` runs when the wake-up asked for comes.
    explicit QtClock(std::function<void()> on_wake);

    platform::Microseconds now_us() const override;
    void wake_at(platform::Microseconds at_us) override;

private:
    QTimer timer_;
};

} // namespace drivers::qt
