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

std::function<void(const std::string&)> timing_log_writer() {
    std::FILE* file = timing_log();
    if (file == nullptr) {
        return {};
    }
    return [file](const std::string& line) {
        std::fprintf(file, "%lld %s\n", monotonic_ns(), line.c_str());
    };
}

} // namespace drivers::qt
