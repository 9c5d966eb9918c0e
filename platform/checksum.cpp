/*
 * Turns a 64-bit checksum into text.
 */
#include "platform/checksum.h"

#include <charconv>

namespace platform {

std::string checksum_text(std::uint64_t checksum) {
    // Four bits a digit, so 16 always suffice.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, checksum, 16);
    return {digits, written.ptr};
}

} // namespace platform
