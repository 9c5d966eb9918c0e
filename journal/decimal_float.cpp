#include "journal/decimal_float.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/whole_number.h"

namespace journal {
namespace {

// Enough significant digits that no two floats, nor the midpoint between
// two, differ only past them (those take at most 112): a nonzero digit
// further on only tips a tie, and is kept as one 1.
constexpr std::size_t kKeptDigits = 200;
// A number of more than 39 digits before its point is above the largest
// float; one with 46 zeros after its point is below half the smallest.
constexpr int kAboveLargest = 39;
constexpr int kBelowSmallest = -46;
// Past this the exponent changes no verdict: no text is that long.
constexpr long long kExponentCap = 1000000000000000LL;
// The lowest bit of a float below the smallest normal one is 2^-149: with
// one bit more for rounding, the quotient's lowest bit is 2^-150.
constexpr int kSmallestScale = 150;

} // namespace

bool read_decimal_float(std::string_view text, float& value) {
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        ++at;
    }
    // The digits from the first that is not zero, and the power of ten
    // their last one stands for.
    std::string digits;
    bool any_digit = false;
    bool past_kept = false;
    long long exponent = 0;
    bool after_point = false;
    for (; at < text.size(); ++at) {
        const char character = text[at];
        if (character == '.' && !after_point) {
            after_point = true;
            continue;
        }
        if (character < '0' || character > '9') {
            break;
        }
        any_digit = true;
        if (digits.empty() && character == '0') {
            exponent -= after_point ? 1 : 0;
        } else if (digits.size() < kKeptDigits) {
            digits += character;
            exponent -= after_point ? 1 : 0;
        } else {
            past_kept = past_kept || character != '0';
            exponent += after_point ? 0 : 1;
        }
    }
    if (!any_digit) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool exponent_negative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
            ++at;
        }
        const std::size_t first = at;
        long long written = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            written = std::min(kExponentCap, written * 10 + (text[at] - '0'));
        }
        if (at == first) {
            return false;
        }
        exponent += exponent_negative ? -written : written;
    }
    if (at != text.size()) {
        return false;
    }
    if (past_kept) {
        digits += '1';
        --exponent;
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (digits.empty()) {
        value = negative ? -0.0F : 0.0F;
        return true;
    }
    const long long magnitude = static_cast<long long>(digits.size()) + exponent;
    if (magnitude > kAboveLargest || magnitude <= kBelowSmallest) {
        return false;
    }

    platform::WholeNumber numerator(0);
    for (const char digit : digits) {
        numerator.multiply_add(10U, static_cast<std::uint32_t>(digit - '0'));
    }
    platform::WholeNumber denominator(1);
    if (exponent >= 0) {
        numerator.multiply_by_power_of_ten(static_cast<int>(exponent));
    } else {
        denominator.multiply_by_power_of_ten(static_cast<int>(-exponent));
    }
    // numerator / denominator scaled by 2^scale to a quotient of 25 bits,
    // 24 for the float and one for rounding; never past 2^-150, where the
    // floats below the smallest normal one have fewer bits.
    const auto quotient_at = [&](int power, bool& remainder) {
        platform::WholeNumber top = numerator;
        platform::WholeNumber bottom = denominator;
        if (power >= 0) {
            top.shift_left(power);
        } else {
            bottom.shift_left(-power);
        }
        const std::uint32_t quotient = platform::divide(top, bottom, 26);
        remainder = !top.is_zero();
        return quotient;
    };
    // From the two numbers' lengths in bits, the quotient at `scale` is at
    // least 2^23 and below 2^25; one bit more when it is short.
    int scale = 24 - (numerator.bit_length() - denominator.bit_length());
    bool remainder = false;
    std::uint32_t quotient = quotient_at(std::min(scale, kSmallestScale), remainder);
    if (scale < kSmallestScale && quotient < (1U << 24U)) {
        ++scale;
        quotient = quotient_at(scale, remainder);
    }
    scale = std::min(scale, kSmallestScale);

    const bool inexact = (quotient & 1U) != 0 || remainder;
    std::uint32_t mantissa = quotient >> 1U;
    if ((quotient & 1U) != 0 && (remainder || (mantissa & 1U) != 0)) {
        ++mantissa;
    }
    // Below the smallest normal float strtof takes an exact value, and one
    // that rounds up to a power of two (the next one up from the value's
    // own, at least the smallest float); anything else is out of its range.
    const bool rounded_up_to_power_of_two =
        mantissa != 0 && (mantissa & (mantissa - 1)) == 0 && 2 * mantissa > quotient;
    if (quotient < (1U << 24U) && inexact && !rounded_up_to_power_of_two) {
        return false;
    }
    const float magnitude_value = std::ldexp(static_cast<float>(mantissa), 1 - scale);
    if (std::isinf(magnitude_value)) {
        return false;
    }
    value = negative ? -magnitude_value : magnitude_value;
    return true;
}

} // namespace journal
