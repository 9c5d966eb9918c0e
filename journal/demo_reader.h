#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "journal/entry_format.h"
#include "journal/line_source.h"

namespace journal {

// Entries a game's handler writes while it runs (clock readings, files
// read, message boxes): they follow the entry that started the handler.
// Every other entry starts a handler or checks the world between two.
bool written_by_handler(Kind kind);

// What a demo may ask of a replay. A demo may come from anyone, so
// everything in it that costs memory or processor time is bounded, far
// above what any game writes; a demo past a bound is refused at the line
// that crosses it.
struct DemoLimits {
    // Entries a handler writes, in a row: a replay holds them until the
    // handler they belong to runs. The golden demos hold at most 93 in a
    // row.
    int handler_entries_in_a_row = 10'000;
    // Bytes of text in those entries, held with them: the two outline
    // files a game reads at its start, under 32 KiB each, and a message box
    // or two. Without it, a flood of long message boxes would be held whole.
    std::size_t handler_text_in_a_row = std::size_t{1} << 20U;
    // Bytes in any one text. The game refuses an outline file of 32767
    // bytes or more, and reads nothing else as long: names typed, the
    // system's reasons and message boxes are a line or two.
    std::size_t longest_text = 32'766;
    // File entries in all: a game reads its two outline files once at
    // its start.
    int files = 16;
    // Events in all: wake-ups, window sizes and input. Each runs handlers
    // of the game (a wake-up fires each due timer, a frame's work, at most
    // once or twice), so they bound the replay's processor time. Play wakes
    // the game about 100 times a second, 8.6 million a day, with far fewer
    // keys and clicks; this is more than two days' worth.
    std::int64_t events = 20'000'000;
};

// Reads a demo entry by entry, as a replay needs them: only the entry at
// hand is held, so memory does not grow with the demo's length. The header
// and the seed are read when the reader opens; every entry is checked as it
// is read (order of instants, the load event first, nothing after the end,
// the bounds of DemoLimits).
class DemoReader {
public:
    // Opens the demo in `path`, the name its messages give.
    explicit DemoReader(const std::string& path, DemoLimits limits = {});

    // Empty while the demo reads well; otherwise "FILE:LINE: what is wrong",
    // and no entry is handed out any more.
    const std::string& error() const { return error_; }
    // Empty unless the demo stops before its end line (a recording cut off
    // by a crash or a kill); then where its whole entries stop.
    const std::string& cut_off() const { return cut_off_; }

    std::uint64_t seed() const { return seed_; }
    // The game version the header names.
    const std::string& recorded_by() const { return recorded_by_; }

    // The next entry, or nothing at the end of the demo or at an error.
    std::optional<Entry> next();

private:
    void fail(int line, const std::string& problem);
    void read_header();
    bool check(const Entry& entry);
    bool within_limits(const Entry& entry);

    std::string name_;
    DemoLimits limits_;
    LineSource lines_;
    std::string error_;
    std::string cut_off_;
    std::uint64_t seed_ = 0;
    std::string recorded_by_;
    bool ended_ = false;
    bool loaded_ = false;
    platform::Microseconds latest_ = 0;
    int handler_entries_in_a_row_ = 0;
    std::size_t handler_text_in_a_row_ = 0;
    int files_ = 0;
    std::int64_t events_ = 0;
};

} // namespace journal
