/*
 * Passes timer ticks and key events to the page as text lines, but only when the page answers the
 * `timing` query; otherwise the timers keep their handlers unwrapped.
 */
#include "platform/web/timing_log.h"

#include <cstdlib>
#include <string>

#include "platform/web/page_calls.h"

namespace platform::web {
namespace {

bool timing_log_kept() {
    // Asked at the first call and remembered for the run: an answer of any content turns the log
    // on.
    static const bool kept = [] {
        char* value = voidrift_page_query("timing");
        std::free(value);
        return value != nullptr;
    }();
    return kept;
}

} // namespace

void log_timer_ticks(Scheduler& scheduler) {
    if (!timing_log_kept()) {
        return;
    }
    for (Timer* timer : scheduler.timers()) {
        // The line goes out before the old handler, which may be empty, runs inside the wrapper.
        timer->on_tick = [&scheduler, name = "tick " + timer->name() + " ",
                          tick = std::move(timer->on_tick)] {
            const std::string line = name + std::to_string(scheduler.now_us());
            voidrift_page_log(line.c_str());
            if (tick) {
                tick();
            }
        };
    }
}

void log_input(const journal::Entry& entry) {
    if (!timing_log_kept() ||
        (entry.kind != journal::Kind::KeyDown && entry.kind != journal::Kind::KeyUp)) {
        return;
    }
    const std::string line = (entry.kind == journal::Kind::KeyDown ? "keydown " : "keyup ") +
                             std::to_string(entry.numbers[0]);
    voidrift_page_log(line.c_str());
}

} // namespace platform::web
