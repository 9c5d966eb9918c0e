// The memory a replay takes does not grow with the demo's length: writes a
// demo of 100 MB (a minute of play in front, then hours of wake-ups and
// message boxes, as a long session gives), replays it as voidrift-replay
// does, and reports the peak resident memory of the whole run against the
// 64 MB goal. Exits 1 when the goal is missed.
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/headless_replay.h"
#include "journal/entry_format.h"

namespace {

constexpr std::uintmax_t kDemoBytes = 100U << 20U;
constexpr long kGoalKilobytes = 64 * 1024;
constexpr std::int64_t kTickUs = 15'625;

// One wake-up per 64 Hz tick, and every quarter second a message box whose
// text is a few kilobytes: a long session's demo, made in a moment.
void write_long_demo(const std::filesystem::path& path) {
    std::ofstream demo(path, std::ios::binary);
    demo << journal::header_line() << "\nseed 1\nsize 0 10185 7275 10305 7725\nload 0\n"
         << "file \"ship.txt\" 1 15 \"\" \"0,200,140,150:\"\n"
         << "file \"asteroid.txt\" 1 14 \"\" \"0,350,45,300:\"\nresize 0\n";
    const std::string text(4000, 'x');
    std::int64_t at = 0;
    for (std::uintmax_t written = 0; written < kDemoBytes; ++at) {
        const std::string wake = "wake " + std::to_string(at * kTickUs) + "\n";
        demo << wake;
        written += wake.size();
        if (at % 16 == 0) {
            const std::string message =
                "message " + std::to_string(at * kTickUs) + " \"" + text + "\"\n";
            demo << message;
            written += message.size();
        }
    }
    demo << "end " << at * kTickUs << " 0\n";
}

} // namespace

int main() {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "voidrift-long-replay.demo";
    write_long_demo(path);
    const std::uintmax_t size = std::filesystem::file_size(path);

    std::ostringstream out;
    std::ostringstream errors;
    const int status = replay_headless(path.string(), out, errors);
    std::filesystem::remove(path);

    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const long peak_kilobytes = usage.ru_maxrss;
    std::cout << "demo: " << size / (1U << 20U) << " MB, replay status " << status
              << " (1: the made-up end checksum differs, as expected)\n"
              << "peak resident memory: " << peak_kilobytes / 1024
              << " MB (goal <= " << kGoalKilobytes / 1024
              << " MB): " << (peak_kilobytes <= kGoalKilobytes ? "met" : "MISSED") << '\n';
    if (!errors.str().empty()) {
        std::cout << errors.str();
    }
    return peak_kilobytes <= kGoalKilobytes && status == kWentApart ? 0 : 1;
}
