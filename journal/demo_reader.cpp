/*
 * Turns the lines of a demo into checked entries, one per call, without holding the whole file.
 * The constructor reads the two header lines, the format line and the seed; next() then parses a
 * line, counts it against the limits and checks its place in the sequence. Those two steps keep
 * running state, so each entry must go through them once and in file order. An error, a cut-off or
 * the end entry stops the reading for good, and error() and cut_off() tell which it was.
 */
#include "journal/demo_reader.h"

#include "platform/printable_text.h"

namespace journal {
namespace {

const std::string kLineTooLong = "a line longer than " + std::to_string(LineSource::kLongestLine) +
                                 " bytes, longer than any entry";

} // namespace

// Two things rest on this list: which entries count towards the in-a-row limits here, and where
// the player stops looking for a handler's answers. A new kind written from within a handler has
// to be added.
bool written_by_handler(Kind kind) {
    return kind == Kind::Clock || kind == Kind::File || kind == Kind::Message;
}

DemoReader::DemoReader(const std::string& path, DemoLimits limits)
    : name_(path), limits_(limits), lines_(path) {
    if (!lines_.error().empty()) {
        // No line number is given, because no line has been read yet.
        error_ = path + ": " + lines_.error();
        return;
    }
    read_header();
}

void DemoReader::fail(int line, const std::string& problem) {
    // The first error wins, and once it is set next() returns nothing more.
    if (error_.empty()) {
        error_ = name_ + ":" + std::to_string(line) + ": " + problem;
    }
}

void DemoReader::read_header() {
    std::string_view line;
    switch (lines_.next(line)) {
        case LineSource::Got::line: break;
        case LineSource::Got::end: return fail(1, "empty file, not a demo");
        case LineSource::Got::cut_line: return fail(1, "the demo stops inside its first lines");
        case LineSource::Got::too_long: return fail(1, "not a demo: the first line is too long");
        case LineSource::Got::read_error: error_ = name_ + ": " + lines_.error(); return;
    }
    // The blank belongs to the comparison, so a longer word that merely begins with the format's
    // name is refused.
    const std::string name_and_blank = std::string(kFormatName) + " ";
    if (line.substr(0, name_and_blank.size()) != name_and_blank) {
        return fail(1, "not a demo: the first line is not \"" + std::string(kFormatName) +
                           " VERSION GAME-VERSION\"");
    }
    const std::string_view versions = line.substr(name_and_blank.size());
    // Without a blank, find() gives npos and the whole rest becomes the format. It is compared as
    // text, so a version written with a leading zero does not match.
    const std::string_view format = versions.substr(0, versions.find(' '));
    if (format != std::to_string(kFormatVersion)) {
        // The file's own text goes into the message, so it is cut to 20 characters and made
        // printable.
        return fail(1, "the demo is in version " + platform::printable(format.substr(0, 20)) +
                           " of the demo format; this game (version " +
                           std::string(game_version()) + ") reads version " +
                           std::to_string(kFormatVersion));
    }
    // Catches a missing blank and a blank with nothing after it. For a one-character format, "F"
    // gives 2 >= 1 and "F " gives 2 >= 2, both refused, while "F x" gives 2 >= 3 and passes.
    if (format.size() + 1 >= versions.size()) {
        return fail(1, "the header does not say which game version recorded the demo");
    }
    recorded_by_ = std::string(versions.substr(format.size() + 1));

    switch (lines_.next(line)) {
        case LineSource::Got::line: break;
        case LineSource::Got::read_error: error_ = name_ + ": " + lines_.error(); return;
        case LineSource::Got::end: return fail(2, "the demo stops before its seed");
        case LineSource::Got::too_long: return fail(2, kLineTooLong);
        case LineSource::Got::cut_line: return fail(2, "the demo stops inside its first lines");
    }
    const ParsedEntry parsed = parse_entry(line);
    if (!parsed.problem.empty()) {
        return fail(2, parsed.problem);
    }
    if (parsed.entry.kind != Kind::Seed) {
        return fail(2, "the second line must give the seed");
    }
    // Relies on parse_entry() giving a Seed entry at least one word.
    seed_ = parsed.entry.words.front();
}

std::optional<Entry> DemoReader::next() {
    // Each of the three end states is lasting, so calling again after the end is harmless and
    // reads no further line.
    if (!error_.empty() || ended_ || !cut_off_.empty()) {
        return std::nullopt;
    }
    std::string_view line;
    switch (lines_.next(line)) {
        case LineSource::Got::line: break;
        case LineSource::Got::end:
            cut_off_ = name_ + ":" + std::to_string(lines_.line_number()) +
                       ": the demo has no end line; it stops after line " +
                       std::to_string(lines_.line_number());
            return std::nullopt;
        case LineSource::Got::cut_line:
            // A recording cut off while it wrote its last line.
            cut_off_ = name_ + ":" + std::to_string(lines_.line_number()) +
                       ": the last line is cut off; the demo stops after line " +
                       std::to_string(lines_.line_number() - 1);
            return std::nullopt;
        case LineSource::Got::too_long:
            fail(lines_.line_number(), kLineTooLong);
            return std::nullopt;
        case LineSource::Got::read_error:
            error_ = name_ + ": " + lines_.error();
            return std::nullopt;
    }
    ParsedEntry parsed = parse_entry(line);
    if (!parsed.problem.empty()) {
        fail(lines_.line_number(), parsed.problem);
        return std::nullopt;
    }
    // Set before the two tests below, which take the line for their messages from the entry.
    parsed.entry.line = lines_.line_number();
    // Both tests record their own error before they return false, so the refused entry is simply
    // withheld.
    if (!within_limits(parsed.entry) || !check(parsed.entry)) {
        return std::nullopt;
    }
    return std::move(parsed.entry);
}

bool DemoReader::check(const Entry& entry) {
    const int line = entry.line;
    // read_header() has already taken the one seed a demo may have.
    if (entry.kind == Kind::Seed) {
        fail(line, "a second seed");
        return false;
    }
    if (is_timed(entry.kind)) {
        // Equal instants are allowed: after 500, another 500 passes and 499 is refused. Entries
        // without an instant leave latest_ alone.
        if (entry.at < latest_) {
            fail(line, "out of order: instant " + std::to_string(entry.at) + " comes before " +
                           std::to_string(latest_));
            return false;
        }
        latest_ = entry.at;
    }
    // The game sets itself up in Load: no handler may run before it.
    if (entry.kind == Kind::Load && loaded_) {
        fail(line, "a second load event");
        return false;
    }
    if (is_input(entry.kind) && entry.kind != Kind::Load && !loaded_) {
        fail(line, "input before the form's load event");
        return false;
    }
    // Updated only after the two load tests, so that the first load event passes both.
    loaded_ = loaded_ || entry.kind == Kind::Load;
    ended_ = entry.kind == Kind::End;
    std::string_view after;
    // The extra line is read for the end entry alone; for any other kind it would swallow the next
    // entry. Anything but a plain end of file fails, a cut line or a read error included, and the
    // end entry itself is then not handed out.
    if (ended_ && lines_.next(after) != LineSource::Got::end) {
        fail(line + 1, "an entry after the end line");
        return false;
    }
    return true;
}

bool DemoReader::within_limits(const Entry& entry) {
    const int line = entry.line;
    std::size_t text_bytes = 0;
    for (const std::string& text : entry.texts) {
        // A text of exactly the limit still passes, as do counts that just reach theirs below.
        if (text.size() > limits_.longest_text) {
            fail(line, "a text of " + std::to_string(text.size()) +
                           " bytes; no text of a game is longer than " +
                           std::to_string(limits_.longest_text));
            return false;
        }
        text_bytes += text.size();
    }
    const bool by_handler = written_by_handler(entry.kind);
    // Any entry not written by a handler starts both counts afresh: Clock, File, Wake, Clock
    // counts 1, 2, 0, 1. This bounds how many entries the player has to hold while it looks for an
    // answer.
    handler_entries_in_a_row_ = by_handler ? handler_entries_in_a_row_ + 1 : 0;
    // Every text of the entry counts, so for a file its name and error text add to its contents.
    handler_text_in_a_row_ = by_handler ? handler_text_in_a_row_ + text_bytes : 0;
    if (handler_entries_in_a_row_ > limits_.handler_entries_in_a_row) {
        fail(line, "more than " + std::to_string(limits_.handler_entries_in_a_row) +
                       " clock readings, files and messages in a row, with no event between");
        return false;
    }
    if (handler_text_in_a_row_ > limits_.handler_text_in_a_row) {
        fail(line, "more than " + std::to_string(limits_.handler_text_in_a_row) +
                       " bytes of files and messages in a row, with no event between");
        return false;
    }
    // The && keeps other kinds from raising the count. It runs over the whole demo and is never
    // reset, so with a limit of 2 the third file is refused.
    if (entry.kind == Kind::File && ++files_ > limits_.files) {
        fail(line, "more than " + std::to_string(limits_.files) + " files; a game reads two");
        return false;
    }
    const bool event = entry.kind == Kind::Wake || entry.kind == Kind::Size || is_input(entry.kind);
    // Also a total for the whole demo, raised only for events.
    if (event && ++events_ > limits_.events) {
        fail(line, "more than " + std::to_string(limits_.events) +
                       " events (wake-ups, window sizes and input), over two days of play");
        return false;
    }
    return true;
}

} // namespace journal
