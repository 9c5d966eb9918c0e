/*
 * Writes monotonic clock readings to files named by environment variables: one for the first
 * paint, and one per timer tick through a wrapper around the timer's handler.
 */
#include "platform/qt/timing_reports.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/qt/monotonic_clock.h"

namespace platform::qt {
namespace {

// Null when the variable is unset or empty or the file cannot be opened; both callers then skip
// their report.
std::shared_ptr<std::FILE> open_file_named_by(const char* variable) {
    const char* path = std::getenv(variable);
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) {
        return nullptr;
    }
    // Line by line: the measurement ends the program with a signal, which
    // would lose a buffer.
    std::setvbuf(file, nullptr, _IOLBF, 0);
    return std::shared_ptr<std::FILE>(file, std::fclose);
}

} // namespace

void report_first_paint() {
    static bool reported = false;
    if (reported) {
        return;
    }
    // Set before the file is opened, so a failed open is not retried at later paints.
    reported = true;
    if (const std::shared_ptr<std::FILE> file = open_file_named_by("VOIDRIFT_REPORT_FIRST_PAINT")) {
        std::fprintf(file.get(), "%lld\n", monotonic_ns());
    }
}

void log_ticks(Timer& timer) {
    std::shared_ptr<std::FILE> file = open_file_named_by("VOIDRIFT_TICK_LOG");
    if (!file) {
        return;
    }
    // The old handler moves into the capture before the wrapper replaces it. The shared file stays
    // open while the wrapper or a copy of it lives.
    timer.on_tick = [file, tick = std::move(timer.on_tick)] {
        std::fprintf(file.get(), "%lld\n", monotonic_ns());
        if (tick) {
            tick();
        }
    };
}

} // namespace platform::qt
