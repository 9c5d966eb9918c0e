/*
 * Writes a line before each wrapped timer handler runs, and one for each key or resize entry it is
 * handed.
 */
#include "platform/timing_log.h"

#include <utility>

#include "platform/float_text.h"

namespace platform {

TimingLog::TimingLog(std::function<void(const std::string&)> write) : write_(std::move(write)) {}

void TimingLog::log_timer_ticks(Scheduler& scheduler) {
    for (Timer* timer : scheduler.timers()) {
        // The old handler moves into the new one, so a second call would log every tick twice;
        // this object and the scheduler must outlive the ticks.
        timer->on_tick = [this, &scheduler, name = "tick " + timer->name() + " ",
                          tick = std::move(timer->on_tick)] {
            write_(name + std::to_string(scheduler.now_us()));
            if (tick) {
                tick();
            }
        };
    }
}

// Entries of other kinds write nothing.
void TimingLog::log_input(const Entry& entry, const Form& form) {
    if (entry.kind == Kind::KeyDown || entry.kind == Kind::KeyUp) {
        write_((entry.kind == Kind::KeyDown ? "keydown " : "keyup ") +
               std::to_string(entry.numbers[0]));
    } else if (entry.kind == Kind::Resize) {
        write_("resize " + nine_digit_text(form.client_width()) + " " +
               nine_digit_text(form.client_height()) + " " + nine_digit_text(form.Width()) + " " +
               nine_digit_text(form.Height()));
    }
}

} // namespace platform
