#include "platform/journal/demo_reader.h"

#include "platform/text_file.h"

namespace platform::journal {
namespace {

std::string header_line() {
    return std::string(kFormatName) + " " + std::to_string(kFormatVersion);
}

// Why the first line is not this format's header.
[[nodiscard]] std::string header_problem(std::string_view line) {
    const std::string name_and_blank = std::string(kFormatName) + " ";
    // A matching name with another version gets its own message, quoting at most 20 characters of
    // what follows the name.
    if (line.substr(0, name_and_blank.size()) == name_and_blank) {
        return "version " + std::string(line.substr(name_and_blank.size(), 20)) +
               " of the demo format is unknown (this program reads version " +
               std::to_string(kFormatVersion) + ")";
    }
    return std::string("not a demo: the first line is not \"") + header_line() + "\"";
}

} // namespace

DemoRead read_demo(const std::string& path) {
    const TextFileRead file = read_text_file(path, kLargestDemoBytes);
    DemoRead read;
    if (!file.opened) {
        read.error = path + ": " + file.error;
    } else if (file.length >= kLargestDemoBytes) {
        read.error = path + ": larger than any demo (" + std::to_string(file.length) + " bytes)";
    } else if (!file.error.empty()) {
        read.error = path + ": " + file.error;
    } else {
        read = parse_demo(file.text, path);
    }
    return read;
}

DemoRead parse_demo(std::string_view text, const std::string& name) {
    DemoRead read;
    Demo& demo = read.demo;
    // Empties the demo before returning, so entries read ahead of the bad line do not reach the
    // caller.
    const auto fail = [&](int line, const std::string& problem) {
        read.demo = Demo{};
        read.error = name + ":" + std::to_string(line) + ": " + problem;
        return read;
    };
    if (text.empty()) {
        return fail(1, "empty file, not a demo");
    }
    int line_number = 0;
    bool ended = false;
    bool loaded = false;
    Microseconds latest = 0;
    while (!text.empty()) {
        ++line_number;
        const std::size_t line_break = text.find('\n');
        if (line_break == std::string_view::npos) {
            // A recording cut off while it wrote its last line.
            if (line_number <= 2) {
                return fail(line_number, "the demo stops inside its first lines");
            }
            demo.cut_off = name + ":" + std::to_string(line_number) +
                           ": the last line is cut off; the demo stops after line " +
                           std::to_string(line_number - 1);
            return read;
        }
        const std::string line(text.substr(0, line_break));
        text.remove_prefix(line_break + 1);
        if (line_number == 1) {
            if (line != header_line()) {
                return fail(1, header_problem(line));
            }
            continue;
        }
        ParsedEntry parsed = parse_entry(line);
        if (!parsed.problem.empty()) {
            return fail(line_number, parsed.problem);
        }
        Entry& entry = parsed.entry;
        // Kept so that the player can name the line when a replay goes wrong.
        entry.line = line_number;
        if (line_number == 2) {
            if (entry.kind != Kind::Seed) {
                return fail(2, "the second line must give the seed");
            }
            demo.seed = entry.words.front();
            continue;
        }
        if (ended) {
            return fail(line_number, "an entry after the end line");
        }
        if (entry.kind == Kind::Seed) {
            return fail(line_number, "a second seed");
        }
        if (is_timed(entry.kind)) {
            // Equal instants pass, as several entries can share one: 5, 5, 8 is in order, 5, 4 is
            // not. Starting from 0 also refuses a negative instant.
            if (entry.at < latest) {
                return fail(line_number, "out of order: instant " + std::to_string(entry.at) +
                                             " comes before " + std::to_string(latest));
            }
            latest = entry.at;
        }
        // The game sets itself up in Load: no handler may run before it.
        if (entry.kind == Kind::Load && loaded) {
            return fail(line_number, "a second load event");
        }
        // Only input has to wait for Load; sizes and clock readings may come earlier.
        if (is_input(entry.kind) && entry.kind != Kind::Load && !loaded) {
            return fail(line_number, "input before the form's load event");
        }
        loaded = loaded || entry.kind == Kind::Load;
        ended = entry.kind == Kind::End;
        demo.entries.push_back(std::move(entry));
    }
    if (line_number < 2) {
        return fail(line_number + 1, "the demo stops before its seed");
    }
    // Here the last line is whole, so its own number is given, not the one before it.
    if (!ended) {
        demo.cut_off = name + ":" + std::to_string(line_number) +
                       ": the demo has no end line; it stops after line " +
                       std::to_string(line_number);
    }
    return read;
}

} // namespace platform::journal
