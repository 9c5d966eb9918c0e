#include "drivers/web/page_clock.h"

#include <utility>

#include "drivers/web/page_calls.h"

namespace drivers::web {

PageClock::PageClock(platform::Scheduler& scheduler, std::function<void()> after_ticks)
    : scheduler_(scheduler), after_ticks_(std::move(after_ticks)) {}

platform::Microseconds PageClock::now_us() {
    return static_cast<platform::Microseconds>(voidrift_page_now_us());
}

void PageClock::restart() {
    origin_us_ = now_us();
}

platform::Microseconds PageClock::form_now_us() const {
    return now_us() - origin_us_;
}

void PageClock::catch_up() {
    scheduler_.fire_due(form_now_us());
}

void PageClock::rearm() {
    const platform::Microseconds next = scheduler_.next_wake_us();
    voidrift_page_wake_at(next < 0 ? -1.0 : static_cast<double>(origin_us_ + next));
}

void PageClock::wake() {
    // A message box holds its handler open while the page goes on; ticks
    // must not nest in that handler: its delivery re-arms once it returns.
    if (scheduler_.dispatching()) {
        return;
    }
    scheduler_.fire_due(form_now_us());
    after_ticks_();
    rearm();
}

} // namespace drivers::web
