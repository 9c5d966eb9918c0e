/*
 * Does exact arithmetic on little-endian 32-bit words, passing carries and borrows upward.
 * Operations may leave zero words at the top; the length and comparison trim them first, always
 * keeping one word, so zero has a bit length of 0.
 */
#include "platform/whole_number.h"

#include <bit>

namespace platform {

void WholeNumber::multiply_add(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& word : words_) {
        // Cannot overflow: the largest product plus the largest carry is 2^64 - 2^32.
        carry += static_cast<std::uint64_t>(word) * factor;
        word = static_cast<std::uint32_t>(carry);
        carry >>= 32U;
    }
    if (carry != 0) {
        words_.push_back(static_cast<std::uint32_t>(carry));
    }
}

void WholeNumber::multiply_by_power_of_ten(int exponent) {
    // 10^9 is the largest power of ten that fits a word; an exponent of 20 takes two such steps,
    // then two by ten.
    for (; exponent >= 9; exponent -= 9) {
        multiply_add(1000000000U, 0);
    }
    for (; exponent > 0; --exponent) {
        multiply_add(10U, 0);
    }
}

void WholeNumber::shift_left(int bits) {
    const auto whole_words = static_cast<std::size_t>(bits / 32);
    const auto rest = static_cast<unsigned>(bits % 32);
    // Skipped for whole-word shifts, since shifting a 32-bit word right by 32 is undefined. A
    // shift of 35 moves the bits by 3, then inserts one zero word below.
    if (rest != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& word : words_) {
            const std::uint32_t next = word >> (32U - rest);
            word = (word << rest) | carry;
            carry = next;
        }
        if (carry != 0) {
            words_.push_back(carry);
        }
    }
    words_.insert(words_.begin(), whole_words, 0U);
}

int WholeNumber::bit_length() const {
    trim();
    return static_cast<int>(32 * (words_.size() - 1) + std::bit_width(words_.back()));
}

int WholeNumber::compare(const WholeNumber& other) const {
    trim();
    other.trim();
    if (words_.size() != other.words_.size()) {
        return words_.size() < other.words_.size() ? -1 : 1;
    }
    for (std::size_t i = words_.size(); i-- > 0;) {
        if (words_[i] != other.words_[i]) {
            return words_[i] < other.words_[i] ? -1 : 1;
        }
    }
    return 0;
}

void WholeNumber::subtract(const WholeNumber& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        const std::int64_t difference = static_cast<std::int64_t>(words_[i]) - borrow -
                                        (i < other.words_.size() ? other.words_[i] : 0);
        borrow = difference < 0 ? 1 : 0;
        // A negative difference borrows 2^32 from the next word: 0 - 1 stores 0xFFFFFFFF and
        // carries a borrow of 1.
        words_[i] = static_cast<std::uint32_t>(difference + (borrow << 32U));
    }
}

void WholeNumber::trim() const {
    while (words_.size() > 1 && words_.back() == 0) {
        words_.pop_back();
    }
}

// Binary long division from the highest quotient bit down. For 13 / 3 with three bits, 12 is
// subtracted at bit 2, then 6 and 3 no longer fit: quotient 4, remainder 1.
std::uint32_t divide(WholeNumber& numerator, const WholeNumber& denominator, int quotient_bits) {
    std::uint32_t quotient = 0;
    for (int bit = quotient_bits - 1; bit >= 0; --bit) {
        WholeNumber shifted = denominator;
        shifted.shift_left(bit);
        if (numerator.compare(shifted) >= 0) {
            numerator.subtract(shifted);
            quotient |= 1U << static_cast<unsigned>(bit);
        }
    }
    return quotient;
}

} // namespace platform
