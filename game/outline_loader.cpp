/*
 * Turns the text of an outline file into line segments for the craft or a rock. The text is read
 * through the form, cut at its colons into records, and each record is cut at its commas into
 * numbers. A fault does not stop the caller: load_outline returns the records cut so far, perhaps
 * none, after a message box. The parsing works on views into one string, so that string has to
 * outlive the parse.
 */
#include "game/outline_loader.h"

#include <charconv>

namespace game {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A signed decimal whole number in the 16-bit range, blanks around it allowed.
bool parse_number(std::string_view text, std::int16_t& value) {
    text = trim(text);
    // std::from_chars accepts a minus but no plus, so the plus is dropped here. Without the check
    // that follows, "+-5" would then be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops without an error at the first character that does not fit, so "12a" would
    // pass as 12 if the end were not compared. A number such as 40000 sets the error instead.
    return error == std::errc() && stop == end && !text.empty();
}

// A failure can leave the first fields of the segment already written, so the caller must drop the
// segment.
bool parse_record(std::string_view record, world::Outline_segment& segment) {
    std::int16_t* fields[] = {&segment.angle1, &segment.radius1, &segment.angle2, &segment.radius2};
    for (std::int16_t* field : fields) {
        const std::size_t comma = record.find(',');
        if (!parse_number(record.substr(0, comma), *field)) {
            return false;
        }
        record = comma == std::string_view::npos ? std::string_view{} : record.substr(comma + 1);
        // "1,2,3" runs out of commas at the third field and fails here; at the fourth field a
        // missing comma is the normal end.
        if (comma == std::string_view::npos && field != fields[3]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> read_outline_file(platform::Form& form, const std::string& file_name) {
    const platform::TextFileRead file = form.read_text_file(file_name, kOutlineFileLimit);
    if (!file.opened) {
        form.message_box(
            "Could not read " + file_name + ": " + file.error + ". That outline is left empty.",
            file_name);
        return std::nullopt;
    }
    if (file.length >= kOutlineFileLimit) {
        // The players' own words name no file: the box's title does.
        form.message_box("This file is longer than 32Kb", file_name);
        return std::nullopt;
    }
    return file.text;
}

OutlineParse parse_outline(std::string_view text) {
    OutlineParse result;
    for (int record_number = 1;; ++record_number) {
        text = trim(text);
        // Blank text is a good ending, so an empty file gives no records and no problem;
        // load_outline reports that case itself.
        if (text.empty()) {
            return result;
        }
        const std::size_t colon = text.find(':');
        // "1,2,3,4:5,6" keeps its first record and ends here on the second.
        if (colon == std::string_view::npos) {
            result.problem = "record " + std::to_string(record_number) + " is not closed by \":\"";
            return result;
        }
        world::Outline_segment segment;
        if (!parse_record(text.substr(0, colon), segment)) {
            result.problem = "record " + std::to_string(record_number) +
                             " is not four whole numbers from -32768 to 32767";
            return result;
        }
        result.records.push_back(segment);
        text.remove_prefix(colon + 1);
    }
}

std::vector<world::Outline_segment> load_outline(platform::Form& form,
                                                 const std::string& file_name) {
    const std::optional<std::string> text = read_outline_file(form, file_name);
    // read_outline_file has already shown its box, so no second one follows.
    if (!text) {
        return {};
    }
    const OutlineParse parse = parse_outline(*text);
    if (!parse.problem.empty()) {
        form.message_box(
            file_name + ": " + parse.problem + "; the outline keeps the records before it.",
            file_name);
    } else if (parse.records.empty()) {
        // Without a single record the craft or every rock is invisible; with
        // no rocks to hit, a game could never end.
        form.message_box(file_name + " holds no outline. That outline is left empty.", file_name);
    }
    return parse.records;
}

} // namespace game
