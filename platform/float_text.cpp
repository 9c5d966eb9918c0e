/*
 * Turns a float into decimal text without any rounding in floating point on the way. The value is
 * split into a 24-bit whole mantissa and a power of two, scaled as a fraction of two big whole
 * numbers to nine digits, rounded once, and then laid out in plain or exponent form. The decimal
 * power is first estimated and then corrected by looking at the digits, so scaling can run twice.
 */
#include "platform/float_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/whole_number.h"

namespace platform {
namespace {

constexpr std::uint32_t kLowestNineDigits = 100000000U;
constexpr std::uint32_t kPastNineDigits = 1000000000U;

// floor(value * 10^(8 - power)) and whether the rest is above half, at
// half, or below it (1, 0, -1), for value = mantissa * 2^exponent.
std::uint32_t scaled_digits(std::uint32_t mantissa, int exponent, int power, int& rest) {
    // Negative powers go to the denominator, so both sides stay whole and nothing is lost before
    // the division.
    WholeNumber numerator(mantissa);
    WholeNumber denominator(1);
    if (exponent >= 0) {
        numerator.shift_left(exponent);
    } else {
        denominator.shift_left(-exponent);
    }
    if (power <= 8) {
        numerator.multiply_by_power_of_ten(8 - power);
    } else {
        denominator.multiply_by_power_of_ten(power - 8);
    }
    // At most nine digits, below 2^30.
    const std::uint32_t digits = divide(numerator, denominator, 30);
    // The division leaves its remainder in the numerator; doubling it and comparing with the
    // denominator tells which side of half it lies on.
    numerator.shift_left(1);
    rest = numerator.compare(denominator);
    return digits;
}

} // namespace

std::string nine_digit_text(float value) {
    // The sign bit is read rather than the value compared with zero, so negative zero gives "-0".
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        return text + "nan";
    }
    if (std::isinf(value)) {
        return text + "inf";
    }
    if (value == 0) {
        return text + "0";
    }
    int binary_exponent = 0;
    const float fraction = std::frexp(std::fabs(value), &binary_exponent);
    const auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
    const int exponent = binary_exponent - 24;
    // The power of ten of the first digit: the value is below
    // 2^binary_exponent, so log10(2) ~ 0.30103 gives it or one more, and
    // the digits' count settles it.
    int power = binary_exponent * 30103;
    // Division truncates towards zero, so negatives are shifted first to round down: for 0.1 the
    // binary exponent is -3, and (-90309 - 99999) / 100000 gives -1.
    power = (power >= 0 ? power : power - 99999) / 100000;
    int rest = 0;
    std::uint32_t digits = scaled_digits(mantissa, exponent, power, rest);
    // An estimate one too high shows as eight digits: 8 has binary exponent 4, estimate 1 and
    // digits 80000000, so power 0 is tried and gives 800000000.
    if (digits < kLowestNineDigits) {
        --power;
        digits = scaled_digits(mantissa, exponent, power, rest);
    }
    if (rest > 0 || (rest == 0 && (digits & 1U) != 0)) {
        ++digits;
    }
    // Rounding 999999999 up makes a tenth digit; 1 followed by zeros one power higher is the same
    // value.
    if (digits == kPastNineDigits) {
        digits = kLowestNineDigits;
        ++power;
    }
    std::string significant = std::to_string(digits);
    while (significant.size() > 1 && significant.back() == '0') {
        significant.pop_back();
    }
    const std::string after_first = significant.substr(1);
    if (power < -4 || power >= 9) {
        text += significant.front();
        if (!after_first.empty()) {
            text += '.' + after_first;
        }
        const int shown = power < 0 ? -power : power;
        text += power < 0 ? "e-" : "e+";
        if (shown < 10) {
            text += '0';
        }
        text += std::to_string(shown);
    } else if (power < 0) {
        text += "0." + std::string(static_cast<std::size_t>(-power - 1), '0') + significant;
    } else {
        const auto whole = static_cast<std::size_t>(power) + 1;
        // Puts back the zeros stripped above when they belong to the whole part: 1200 is "12" with
        // power 3, padded to four digits.
        significant.resize(std::max(significant.size(), whole), '0');
        text += significant.substr(0, whole);
        if (significant.size() > whole) {
            text += '.' + significant.substr(whole);
        }
    }
    return text;
}

} // namespace platform
