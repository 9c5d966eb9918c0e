#include "platform/printable_text.h"

namespace platform {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The number of bytes of the control character that starts `text`, or 0
// when it starts with none. The C1 controls are two bytes in UTF-8:
// 0xc2 then 0x80 to 0x9f.
std::size_t control_character_length(std::string_view text) {
    const auto byte = static_cast<unsigned char>(text[0]);
    if (byte < 0x20 || byte == 0x7f) {
        return 1;
    }
    if (byte == 0xc2 && text.size() > 1) {
        const auto next = static_cast<unsigned char>(text[1]);
        if (next >= 0x80 && next <= 0x9f) {
            return 2;
        }
    }
    return 0;
}

void append_hex_byte(std::string& shown, unsigned char byte) {
    shown += kHexDigits[byte >> 4U];
    shown += kHexDigits[byte & 0xfU];
}

std::string escape(std::string_view control) {
    if (control.size() == 2) {
        std::string shown = "\\u00";
        // The code point U+0080 to U+009F is the second byte itself.
        append_hex_byte(shown, static_cast<unsigned char>(control[1]));
        return shown;
    }
    switch (control[0]) {
        case '\r': return "\\r";
        case '\n': return "\\n";
        case '\t': return "\\t";
        default: {
            std::string shown = "\\x";
            append_hex_byte(shown, static_cast<unsigned char>(control[0]));
            return shown;
        }
    }
}

// `text` with each control character replaced by what `replace` makes of
// it; every other byte is kept.
template <typename Replace>
std::string with_control_characters_replaced(std::string_view text, Replace replace) {
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = control_character_length(text);
        if (length == 0) {
            result += text[0];
            text.remove_prefix(1);
        } else {
            result += replace(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return result;
}

} // namespace

std::string printable(std::string_view text) {
    return with_control_characters_replaced(text, escape);
}

std::string one_line_field(std::string_view text) {
    std::string breaks_as_one;
    breaks_as_one.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') {
            breaks_as_one += text[i];
        }
    }
    return with_control_characters_replaced(breaks_as_one, [](std::string_view control) {
        return control == "\t" || control == "\r" || control == "\n" ? " " : "";
    });
}

} // namespace platform
