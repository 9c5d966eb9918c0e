#include "drivers/web/timing_log.h"

#include <cstdlib>
#include <string>

#include "drivers/web/page_calls.h"

namespace drivers::web {
namespace {

bool timing_log_kept() {
    static const bool kept = [] {
        char* value = voidrift_page_query("timing");
        std::free(value);
        return value != nullptr;
    }();
    return kept;
}

} // namespace

void log_timer_ticks(platform::Scheduler& scheduler) {
    if (!timing_log_kept()) {
        return;
    }
    for (platform::Timer* timer : scheduler.timers()) {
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

void log_input(const platform::Entry& entry) {
    if (!timing_log_kept() ||
        (entry.kind != platform::Kind::KeyDown && entry.kind != platform::Kind::KeyUp)) {
        return;
    }
    const std::string line = (entry.kind == platform::Kind::KeyDown ? "keydown " : "keyup ") +
                             std::to_string(entry.numbers[0]);
    voidrift_page_log(line.c_str());
}

} // namespace drivers::web
