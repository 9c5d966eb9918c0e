#include "drivers/qt/qt_clock.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "drivers/qt/monotonic_clock.h"

namespace drivers::qt {

QtClock::QtClock(std::function<void()> on_wake) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, std::move(on_wake));
}

platform::Microseconds QtClock::now_us() const {
    return monotonic_ns() / 1000;
}

void QtClock::wake_at(platform::Microseconds at_us) {
    if (at_us < 0) {
        timer_.stop();
        return;
    }
    // Qt timers count whole milliseconds: round up, so that the wake-up is
    // never early and never spins on a tick that is not due yet.
    const platform::Microseconds wait_us = std::max<platform::Microseconds>(at_us - now_us(), 0);
    timer_.start(std::chrono::milliseconds((wait_us + 999) / 1000));
}

} // namespace drivers::qt
