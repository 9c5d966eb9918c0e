#pragma once

#include <cmath>
#include <cstdint>

namespace maths {

// The game keeps whole numbers in 16 bits. Where a value would leave that
// range it stops at the end of it instead of wrapping round or failing.
inline std::int16_t saturate16(long long value) {
    if (value > INT16_MAX) {
        return INT16_MAX;
    }
    if (value < INT16_MIN) {
        return INT16_MIN;
    }
    return static_cast<std::int16_t>(value);
}

// Rounds to the nearest whole number, halves to the even neighbour (502.5
// gives 502, 503.5 gives 504), saturating at the 16-bit range.
inline std::int16_t round16(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= INT16_MAX) {
        return INT16_MAX;
    }
    if (value <= INT16_MIN) {
        return INT16_MIN;
    }
    // nearbyint follows the default rounding mode, which is ties-to-even.
    return static_cast<std::int16_t>(std::nearbyint(value));
}

} // namespace maths
