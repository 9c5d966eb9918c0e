#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/journal/entry.h"

namespace platform::journal {

// A demo read back: the seed and every entry after it, in file order.
struct Demo {
    std::uint64_t seed = 0;
    std::vector<Entry> entries;
    // Empty when the demo ends with its end line. Otherwise the recording
    // was cut off (a crash or a kill) and this says after which line the
    // whole entries stop; they still replay.
    std::string cut_off;
};

struct DemoRead {
    Demo demo;
    // Empty when the demo can be replayed; otherwise "FILE:LINE: what is
    // wrong", and nothing of the demo is kept.
    std::string error;
};

// Demos larger than this are refused rather than read: an hour of play
// takes a few megabytes.
inline constexpr std::uintmax_t kLargestDemoBytes = std::uintmax_t{1} << 30U;

// Reads the demo in `path`.
[[nodiscard]] DemoRead read_demo(const std::string& path);

// Reads demo text; `name` is the file name the messages give.
[[nodiscard]] DemoRead parse_demo(std::string_view text, const std::string& name);

} // namespace platform::journal
