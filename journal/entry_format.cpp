/*
 * Turns entries into lines of text and back. Both directions follow the same table, kLayouts:
 * format_entry() walks a kind's field letters and appends one value for each, and parse_entry()
 * finds the row by keyword and lets a FieldReader take the values off the line in the same order.
 * An entry keeps its values in separate lists by type, so a field's place in its list depends on
 * how many of that type come before it. A change to a row therefore changes the file format and
 * the indexes other code uses.
 */
#include "journal/entry_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "journal/decimal_float.h"
#include "platform/float_text.h"
#include "platform/printable_text.h"

namespace journal {
namespace {

// How a kind is written: its keyword, then one letter per field: T the
// instant, I a whole number, U a 64-bit word in hex, F a size, S a text.
// Controls are named by a text field, so that adding one to the form moves
// nothing an old demo clicks.
struct Layout {
    Kind kind;
    std::string_view keyword;
    std::string_view fields;
};

// For example, "SIISS" for a file puts the name in texts[0], the two numbers in numbers[0] and
// numbers[1], and the other texts in texts[1] and texts[2]. DemoPlayer::answer_file() relies on
// those places.
constexpr std::array kLayouts{
    Layout{Kind::Seed, "seed", "U"},          Layout{Kind::File, "file", "SIISS"},
    Layout{Kind::Size, "size", "TFFFF"},      Layout{Kind::Wake, "wake", "T"},
    Layout{Kind::Load, "load", "T"},          Layout{Kind::Resize, "resize", "T"},
    Layout{Kind::KeyDown, "key-down", "TII"}, Layout{Kind::KeyUp, "key-up", "TII"},
    Layout{Kind::Click, "click", "TS"},       Layout{Kind::Text, "text", "TSIIS"},
    Layout{Kind::Slider, "slider", "TSI"},    Layout{Kind::Message, "message", "TS"},
    Layout{Kind::Clock, "clock", "U"},        Layout{Kind::Check, "check", "TU"},
    Layout{Kind::End, "end", "TU"},
};

const Layout& layout_of(Kind kind) {
    for (const Layout& layout : kLayouts) {
        if (layout.kind == kind) {
            return layout;
        }
    }
    // A kind without a row would be written as a seed, so each new kind needs its row in the
    // table.
    return kLayouts.front();
}

constexpr char kHexDigits[] = "0123456789abcdef";

// Texts are quoted, with a backslash before quotes and backslashes and a
// hex escape for every byte outside printable ASCII, so that a demo is one
// entry per line whatever the player typed or the outline files hold.
void append_quoted(std::string& line, const std::string& text) {
    line += '"';
    for (const char character : text) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would be negative, fail
        // the range test and index outside the hex digits.
        const auto byte = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\') {
            line += '\\';
            line += character;
        } else if (byte < 0x20 || byte >= 0x7f) {
            // Always two digits, as quoted() expects when reading: a newline (0x0a) becomes \x0a,
            // so it cannot split the entry over two lines.
            line += "\\x";
            line += kHexDigits[byte >> 4U];
            line += kHexDigits[byte & 0xfU];
        } else {
            line += character;
        }
    }
    line += '"';
}

template <typename Number>
void append_number(std::string& line, Number value, int base = 10) {
    // The longest 64-bit number takes 20 characters in decimal with its sign and 16 in hex, so the
    // buffer cannot run out. to_chars adds no terminating zero, hence the append up to result.ptr.
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, base);
    line.append(digits, result.ptr);
}

// Sizes are written in the fewest digits that read back to the same float.
// A standard library without floating-point to_chars (Emscripten's) writes
// nine significant digits, which read back to the same float as well.
void append_size(std::string& line, float value) {
#if __cpp_lib_to_chars >= 201611L
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, result.ptr);
#else
    line += platform::nine_digit_text(value);
#endif
}

bool read_size(std::string_view token, float& value) {
#if __cpp_lib_to_chars >= 201611L
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // Both tests are needed: from_chars stops quietly at the first character it cannot use, so
    // "1.5x" would otherwise read as 1.5.
    return result.ec == std::errc{} && result.ptr == token.data() + token.size();
#else
    return read_decimal_float(token, value);
#endif
}

// Reads the fields of one line from left to right.
class FieldReader {
public:
    explicit FieldReader(std::string_view rest) : rest_(rest) {}

    bool at_end() const { return rest_.empty(); }

    // Each field follows exactly one blank.
    bool blank() {
        // Only one blank is taken. A second one stays at the front of the next field, which then
        // reads as empty and fails.
        if (rest_.empty() || rest_.front() != ' ') {
            return false;
        }
        rest_.remove_prefix(1);
        return true;
    }

    std::string_view bare_token() {
        // find() gives npos for the last field on the line; min() turns that into the remaining
        // length. The token may be empty, which the number readers refuse.
        const std::size_t end = std::min(rest_.find(' '), rest_.size());
        const std::string_view token = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return token;
    }

    bool whole(std::int64_t& value, std::int64_t lowest, std::int64_t highest) {
        const std::string_view token = bare_token();
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        // A number too large for 64 bits fails through ec, one with trailing characters through
        // ptr, and one outside the caller's range through the last two tests.
        return result.ec == std::errc{} && result.ptr == token.data() + token.size() &&
               value >= lowest && value <= highest;
    }

    bool word(std::uint64_t& value) {
        const std::string_view token = bare_token();
        // Sixteen hex digits fill 64 bits exactly, so a longer token is refused even if its extra
        // digits are zeros.
        if (token.empty() || token.size() > 16) {
            return false;
        }
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value, 16);
        return result.ec == std::errc{} && result.ptr == token.data() + token.size();
    }

    // The finite test is needed because from_chars also accepts "inf" and "nan" as floats.
    bool size(float& value) { return read_size(bare_token(), value) && std::isfinite(value); }

    bool quoted(std::string& text) {
        if (rest_.empty() || rest_.front() != '"') {
            return false;
        }
        // Starts behind the opening quote. An escaped quote is consumed together with its
        // backslash, so the loop stops only at the real closing quote or at the end of the line.
        std::size_t at = 1;
        while (at < rest_.size() && rest_[at] != '"') {
            const char character = rest_[at];
            if (character != '\\') {
                text += character;
                at += 1;
                continue;
            }
            if (at + 1 >= rest_.size()) {
                return false;
            }
            const char escaped = rest_[at + 1];
            if (escaped == '"' || escaped == '\\') {
                text += escaped;
                at += 2;
                continue;
            }
            unsigned int byte = 0;
            // The start is at most the end of the line, because the escaped character exists, so
            // substr() cannot throw; it may return fewer than two characters, which the size test
            // catches. For \x0a it returns "0a", the byte is 10, and the position moves on by
            // four.
            const std::string_view hex = rest_.substr(at + 2, 2);
            const auto result = std::from_chars(hex.data(), hex.data() + hex.size(), byte, 16);
            if (escaped != 'x' || hex.size() != 2 || result.ptr != hex.data() + 2) {
                return false;
            }
            text += static_cast<char>(byte);
            at += 4;
        }
        if (at >= rest_.size()) {
            return false;
        }
        // Drops the closing quote too. Anything directly behind it is caught by the next blank()
        // or by at_end().
        rest_.remove_prefix(at + 1);
        return true;
    }

private:
    std::string_view rest_;
};

// Used with both signs, so whole numbers run from -2147483647 to 2147483647 and the lowest 32-bit
// value is refused.
constexpr std::int64_t kWholeLimit = std::numeric_limits<std::int32_t>::max();

} // namespace

std::string_view game_version() {
    return VOIDRIFT_VERSION;
}

std::string header_line() {
    // DemoReader::read_header() splits this line at its blanks, so the order and the single blanks
    // must match what it expects.
    return std::string(kFormatName) + " " + std::to_string(kFormatVersion) + " " +
           std::string(game_version());
}

std::string format_entry(const Entry& entry) {
    const Layout& layout = layout_of(entry.kind);
    std::string line(layout.keyword);
    // One counter for each type, since each has its own list. An end entry at 1500 with the word
    // 255 becomes "end 1500 ff". An entry with fewer values than its row asks for makes at()
    // throw; extra values are ignored.
    std::size_t number = 0;
    std::size_t word = 0;
    std::size_t size = 0;
    std::size_t text = 0;
    for (const char field : layout.fields) {
        line += ' ';
        switch (field) {
            case 'T': append_number(line, entry.at); break;
            case 'I': append_number(line, entry.numbers.at(number++)); break;
            case 'U': append_number(line, entry.words.at(word++), 16); break;
            case 'F': append_size(line, entry.sizes.at(size++)); break;
            default: append_quoted(line, entry.texts.at(text++)); break;
        }
    }
    return line;
}

// The entry may be used only when `problem` is empty: on failure it is returned half filled. On
// success each list has exactly as many values as the row has letters of that type, so callers can
// index without checking.
ParsedEntry parse_entry(std::string_view line) {
    ParsedEntry parsed;
    const std::string_view keyword = line.substr(0, line.find(' '));
    const Layout* layout = nullptr;
    for (const Layout& candidate : kLayouts) {
        if (candidate.keyword == keyword) {
            layout = &candidate;
        }
    }
    if (layout == nullptr) {
        parsed.problem = "unknown entry \"" + platform::printable(keyword.substr(0, 40)) + "\"";
        return parsed;
    }
    Entry& entry = parsed.entry;
    entry.kind = layout->kind;
    FieldReader fields(line.substr(keyword.size()));
    int position = 0;
    for (const char field : layout->fields) {
        ++position;
        bool good = fields.blank();
        if (good) {
            switch (field) {
                case 'T': good = fields.whole(entry.at, 0, platform::kLatestInstantUs); break;
                case 'I':
                    // The element is added before its text is read, so a malformed field leaves a
                    // value behind in the list.
                    good = fields.whole(entry.numbers.emplace_back(), -kWholeLimit, kWholeLimit);
                    break;
                case 'U': good = fields.word(entry.words.emplace_back()); break;
                case 'F': good = fields.size(entry.sizes.emplace_back()); break;
                default: good = fields.quoted(entry.texts.emplace_back()); break;
            }
        }
        if (!good) {
            parsed.problem = "field " + std::to_string(position) + " of \"" +
                             std::string(layout->keyword) + "\" is missing or malformed";
            return parsed;
        }
    }
    // Even a single trailing blank counts as text here, so a line has to end right at its last
    // field.
    if (!fields.at_end()) {
        parsed.problem = "text after the last field of \"" + std::string(layout->keyword) + "\"";
    }
    return parsed;
}

} // namespace journal
