#pragma once

#include <string_view>

namespace journal {

// Reads a whole decimal number ("12", "-0.5", "1.25e-3", ".5", "5.") as the
// float nearest to it, ties to the even one, as the C library's strtof
// does, and accepts what strtof accepts of such a text: no blanks, no
// hexadecimal, no infinity, nothing that overflows, and below the smallest
// normal float only a float exactly or a value that rounds up to a power
// of two (the C library's range errors, Emscripten's as musl has them).
// A standard library without floating-point from_chars (Emscripten's)
// reads a demo's sizes with this rather than with strtof, whose 128-bit
// arithmetic would be most of what the page's module spends on reading
// numbers.
bool read_decimal_float(std::string_view text, float& value);

} // namespace journal
