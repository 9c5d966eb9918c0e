#include "platform/printable_text.h"

namespace platform {

std::string printable(std::string_view text) {
    constexpr char kHexDigits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += character;
        } else if (character == '\r') {
            shown += "\\r";
        } else if (character == '\n') {
            shown += "\\n";
        } else if (character == '\t') {
            shown += "\\t";
        } else {
            shown += "\\x";
            shown += kHexDigits[byte >> 4U];
            shown += kHexDigits[byte & 0xfU];
        }
    }
    return shown;
}

} // namespace platform
