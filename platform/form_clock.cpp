#include "platform/form_clock.h"

#include <utility>

namespace platform {

FormClock::FormClock(Form& form, DriverClock& clock, std::function<void()> after_ticks)
    : form_(form), clock_(clock), after_ticks_(std::move(after_ticks)) {
    origin_us_ = clock_.now_us();
}

Microseconds FormClock::now_us() const {
    return clock_.now_us() - origin_us_;
}

void FormClock::restart() {
    origin_us_ = clock_.now_us();
}

void FormClock::catch_up() {
    form_.scheduler().fire_due(now_us());
}

void FormClock::rearm() {
    const Microseconds next = form_.scheduler().next_wake_us();
    clock_.wake_at(next < 0 || form_.unloaded() ? -1 : origin_us_ + next);
}

void FormClock::wake() {
    // A modal message box opened by a handler waits inside it, while the
    // driver's loop goes on and can bring this wake-up. Ticks must not nest
    // in that handler: the delivery that called it re-arms once it returns.
    if (form_.scheduler().dispatching()) {
        return;
    }
    form_.scheduler().fire_due(now_us());
    after_ticks_();
    rearm();
}

} // namespace platform
