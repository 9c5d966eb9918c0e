#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/microseconds.h"

namespace platform {

// What one line of a demo says happened.
enum class Kind {
    Seed,    // the random generator's seed
    File,    // a file the game read: name, opened, length, error, content
    Size,    // the driver set the window's sizes: client and outer, in twips
    Wake,    // the driver woke the scheduler at this instant
    Load,    // the form's Load event
    Resize,  // the form's Resize event
    KeyDown, // key code and shift state
    KeyUp,   // key code and shift state
    Click,   // a button, by its name
    Text,    // a text box (by name), its new text and selection, then its change event
    Slider,  // a slider (by name), its new value, then its change event
    Message, // a message box the game showed, closed by the player
    Clock,   // a clock reading the random generator took
    Check,   // a checksum of the whole world
    End,     // the last line: the final checksum
};

// One line of a demo. Each kind fills the fields its layout names, in order:
// whole numbers, 64-bit words, sizes and texts each have their own list.
struct Entry {
    Kind kind = Kind::Wake;
    // The instant on the scheduler's clock, for kinds that carry one.
    Microseconds at = 0;
    std::vector<std::int64_t> numbers{};
    std::vector<std::uint64_t> words{};
    std::vector<float> sizes{};
    std::vector<std::string> texts{};
    // Where the entry stood in the file it was read from; 0 when it was not read.
    int line = 0;

    bool operator==(const Entry& other) const = default;
};

// Whether entries of this kind carry an instant; those must never go back.
bool is_timed(Kind kind);

// Whether entries of this kind are input a driver hands the form's event
// handlers: Load, Resize, keys, clicks, typing and slider moves.
bool is_input(Kind kind);

// The largest instant a demo may hold: a century of play, far from the
// point where the scheduler's sums would overflow.
inline constexpr Microseconds kLatestInstantUs = 3'155'760'000'000'000;

} // namespace platform
