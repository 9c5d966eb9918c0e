#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "journal/entry_format.h"
#include "journal/line_source.h"

namespace journal {

// Reads a demo entry by entry, as a replay needs them: only the entry at
// hand is held, so memory does not grow with the demo's length. The header
// and the seed are read when the reader opens; every entry is checked as it
// is read (order of instants, the load event first, nothing after the end).
class DemoReader {
public:
    // Opens the demo in `path`, the name its messages give.
    explicit DemoReader(const std::string& path);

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

    std::string name_;
    LineSource lines_;
    std::string error_;
    std::string cut_off_;
    std::uint64_t seed_ = 0;
    std::string recorded_by_;
    bool ended_ = false;
    bool loaded_ = false;
    platform::Microseconds latest_ = 0;
};

} // namespace journal
