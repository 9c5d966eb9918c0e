#include "drivers/qt/scheduler_clock.h"

#include <algorithm>
#include <chrono>

namespace drivers::qt {

SchedulerClock::SchedulerClock(platform::Scheduler& scheduler, std::function<void()> after_ticks)
    : scheduler_(scheduler), after_ticks_(std::move(after_ticks)) {
    wake_timer_.setTimerType(Qt::PreciseTimer);
    wake_timer_.setSingleShot(true);
    QObject::connect(&wake_timer_, &QTimer::timeout, [this] { wake(); });
}

platform::Microseconds SchedulerClock::now_us() const {
    return elapsed_.elapsed_us();
}

void SchedulerClock::restart() {
    elapsed_ = Stopwatch();
}

void SchedulerClock::catch_up() {
    scheduler_.fire_due(now_us());
}

void SchedulerClock::rearm() {
    const platform::Microseconds next = scheduler_.next_wake_us();
    if (next < 0) {
        wake_timer_.stop();
        return;
    }
    // Qt timers count whole milliseconds: round up, so that the wake-up is
    // never early and never spins on a tick that is not due yet.
    const platform::Microseconds wait_us = std::max<platform::Microseconds>(next - now_us(), 0);
    wake_timer_.start(std::chrono::milliseconds((wait_us + 999) / 1000));
}

void SchedulerClock::wake() {
    // A modal message box opened by a handler runs its own event loop, and
    // this timer can fire inside it. Ticks must not nest in that handler:
    // the delivery that called it re-arms once it returns.
    if (scheduler_.dispatching()) {
        return;
    }
    scheduler_.fire_due(now_us());
    after_ticks_();
    rearm();
}

} // namespace drivers::qt
