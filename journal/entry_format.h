#pragma once

#include <string>
#include <string_view>

#include "platform/journal_entry.h"

namespace journal {

using platform::Entry;
using platform::Kind;

// The first line of every demo: the format's name and version, then the
// version of the game that recorded it. A reader refuses other formats;
// a demo of another game version replays, but may go apart.
inline constexpr std::string_view kFormatName = "voidrift-demo";
inline constexpr int kFormatVersion = 2;

// The version of this game, as the header of a demo it records gives it.
std::string_view game_version();

// The first line of a demo this game records.
std::string header_line();

// The line for `entry`, without its line break.
std::string format_entry(const Entry& entry);

struct ParsedEntry {
    Entry entry;
    // Empty when the line was a good entry; otherwise what is wrong with it.
    std::string problem;
};

// Reads one line (without its line break) back into an entry.
[[nodiscard]] ParsedEntry parse_entry(std::string_view line);

} // namespace journal
