#include "drivers/qt/timing_reports.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "drivers/qt/monotonic_clock.h"

namespace drivers::qt {
namespace {

std::unique_ptr<std::FILE, int (*)(std::FILE*)> open_file_named_by(const char* variable) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, std::fclose};
    const char* path = std::getenv(variable);
    if (path == nullptr || *path == '\0') {
        return file;
    }
    file.reset(std::fopen(path, "w"));
    if (file) {
        // Line by line: the measurement ends the program with a signal, which
        // would lose a buffer.
        std::setvbuf(file.get(), nullptr, _IOLBF, 0);
    }
    return file;
}

// The timing log, opened on first use; null when no file is named.
std::FILE* timing_log() {
    static const auto file = open_file_named_by("VOIDRIFT_TICK_LOG");
    return file.get();
}

} // namespace

void report_first_paint() {
    static bool reported = false;
    if (reported) {
        return;
    }
    reported = true;
    if (const auto file = open_file_named_by("VOIDRIFT_REPORT_FIRST_PAINT")) {
        std::fprintf(file.get(), "%lld\n", monotonic_ns());
    }
}

void log_timer_ticks(platform::Scheduler& scheduler) {
    std::FILE* file = timing_log();
    if (file == nullptr) {
        return;
    }
    for (platform::Timer* timer : scheduler.timers()) {
        timer->on_tick = [file, timer, tick = std::move(timer->on_tick)] {
            std::fprintf(file, "%lld tick %s\n", monotonic_ns(), timer->name().c_str());
            if (tick) {
                tick();
            }
        };
    }
}

void log_key(KeyAction action, int code) {
    if (std::FILE* file = timing_log()) {
        std::fprintf(file, "%lld %s %d\n", monotonic_ns(),
                     action == KeyAction::kDown ? "keydown" : "keyup", code);
    }
}

} // namespace drivers::qt
