#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A whole number of any size in 32-bit words, the lowest first, with only
// what reading and writing decimal numbers exactly needs: multiplying by a
// small number, shifting, comparing and subtracting.
class WholeNumber {
public:
    explicit WholeNumber(std::uint32_t value) : words_{value} {}

    void multiply_add(std::uint32_t factor, std::uint32_t addend);
    void multiply_by_power_of_ten(int exponent);
    void shift_left(int bits);
    int bit_length() const;
    bool is_zero() const { return bit_length() == 0; }
    // -1, 0 or 1 as this is below, equal to or above `other`.
    int compare(const WholeNumber& other) const;
    // Only ever with `other` no greater than this.
    void subtract(const WholeNumber& other);

private:
    void trim() const;

    mutable std::vector<std::uint32_t> words_;
};

// Divides `numerator` by `denominator`, leaving the remainder in
// `numerator`, for a quotient known to be below 2^`quotient_bits` (at most
// 32).
std::uint32_t divide(WholeNumber& numerator, const WholeNumber& denominator, int quotient_bits);

} // namespace platform
