#pragma once

#include <string>

namespace platform {

// The float as printf's "%.9g" writes it: nine significant digits, the
// nearest to its exact value (ties to the even one), trailing zeros
// dropped, in exponent form below 1e-4 and from 1e9 on. Written with
// whole-number arithmetic rather than printf, whose floating-point
// formatting was the largest part of the C library the page's module
// carried.
std::string nine_digit_text(float value);

} // namespace platform
