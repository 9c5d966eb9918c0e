/*
 * Checks the decimal text reader against three yardsticks: a table of hand-picked texts, floats
 * printed and read back, and the C library's strtof. Both readers are wrapped to return the same
 * pair of verdict and float, so that one can be held against the other. Floats are compared by
 * their bits and not with ==, which would let a lost minus sign on zero pass. The verdict counts
 * as much as the float, since a text can be refused for its form or for its range.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "journal/decimal_float.h"

namespace {

// What strtof makes of the whole text: whether it takes it as the demo
// reader did before (all of it, no range error) and the float.
struct Read {
    bool taken = false;
    // With strtof this is filled in even when the text is refused, for example with infinity after
    // an overflow; the comparison with the library relies on that.
    float value = 0;
};

Read read_with_strtof(const std::string& text) {
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old error would
    // otherwise refuse a good text.
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    // Empty text needs its own test: strtof then leaves end at the start, which is also the end of
    // the text.
    return {errno == 0 && !text.empty() && end == text.c_str() + text.size(), value};
}

Read read_with_reader(const std::string& text) {
    Read read;
    read.taken = journal::read_decimal_float(text, read.value);
    return read;
}

// A float's bits, so that -0 and 0 differ.
std::uint32_t bits(float value) {
    std::uint32_t pattern = 0;
    std::memcpy(&pattern, &value, sizeof pattern);
    return pattern;
}

float from_bits(std::uint32_t pattern) {
    float value = 0;
    std::memcpy(&value, &pattern, sizeof value);
    return value;
}

struct Case {
    const char* name;
    std::string text;
    bool taken;
    // Not compared when taken is false; the refused cases just put 0 here.
    float value;
};

class DecimalFloat : public ::testing::TestWithParam<Case> {};

TEST_P(DecimalFloat, ReadsTheNearestFloatOrRefuses) {
    const Read read = read_with_reader(GetParam().text);
    ASSERT_EQ(read.taken, GetParam().taken);
    if (read.taken) {
        EXPECT_EQ(bits(read.value), bits(GetParam().value)) << read.value;
    }
}

const std::string kSmallestFloat =
    "1.40129846432481707092372958328991613128026194187651577175706828388979108268586060148663818836"
    "212158203125e-45";

// From 2^24 on, neighbouring floats are 2 apart, so 16777217 is a tie and goes down to the even
// 16777216, while 16777219 goes up to 16777220. A digit 300 places out must still break such a
// tie. Below the smallest normal float, a text is taken when it is exact or rounds up, as 1e-45
// does to 2^-149, and refused when it rounds down, as 1.5e-45 does to that same float.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalFloat,
    ::testing::Values(
        Case{"Zero", "0", true, 0.0F}, Case{"NegativeZero", "-0.0", true, -0.0F},
        Case{"ZeroWithAHugeExponent", "0e99999999999999999999", true, 0.0F},
        Case{"Plus", "+1.5", true, 1.5F}, Case{"NoWholePart", ".5", true, 0.5F},
        Case{"NoFraction", "5.", true, 5.0F}, Case{"Exponent", "1e3", true, 1000.0F},
        Case{"NegativeExponent", "1E-2", true, 0.01F},
        Case{"LeadingZeros", "000012.50000", true, 12.5F},
        Case{"Design", "679", true, 679.0F}, Case{"NineDigits", "0.333333343", true, 1.0F / 3},
        Case{"TieToEvenDown", "16777217", true, 16777216.0F},
        Case{"TieToEvenUp", "16777219", true, 16777220.0F},
        Case{"PastATieFarOut",
             "16777217." + std::string(300, '0') + "1", true, 16777218.0F},
        Case{"JustBelowATieFarOut",
             "16777216." + std::string(300, '9'), true, 16777216.0F},
        Case{"Largest", "3.40282346638528859811704183484516925440e38", true, FLT_MAX},
        Case{"BelowTheOverflowTie", "3.4028235677973366e38", true, FLT_MAX},
        Case{"Overflow", "3.4028236e38", false, 0.0F}, Case{"FarOverflow", "1e39", false, 0.0F},
        Case{"SmallestNormal",
             "1.1754943508222875079687365372222456778186655567720875215087517062784172594547271728"
             "515625e-38",
             true, FLT_MIN},
        // Nine digits of the smallest normal float are just below it.
        Case{"RoundedUpToTheSmallestNormal", "1.17549435e-38", true, FLT_MIN},
        Case{"BelowTheSmallestNormalInexactly", "1e-38", false, 0.0F},
        Case{"BelowTheSmallestNormalExactly",
             "5.8774717541114375398436826861112283890933277838604376075437"
             "585313920862972736358642578125e-39",
             true, FLT_MIN / 2},
        Case{"SmallestExactly", kSmallestFloat, true, std::ldexp(1.0F, -149)},
        Case{"RoundedUpToTheSmallest", "1e-45", true, std::ldexp(1.0F, -149)},
        Case{"RoundedDownToTheSmallest", "1.5e-45", false, 0.0F},
        Case{"RoundedUpToTwiceTheSmallest", "2.8e-45", true, std::ldexp(1.0F, -148)},
        Case{"RoundedDownToZero", "7e-46", false, 0.0F},
        Case{"Underflow", "1e-50", false, 0.0F}, Case{"Empty", "", false, 0.0F},
        Case{"PointAlone", ".", false, 0.0F}, Case{"SignAlone", "-", false, 0.0F},
        Case{"ExponentWithoutDigits", "1e", false, 0.0F},
        Case{"ExponentSignAlone", "1e+", false, 0.0F},
        Case{"ExponentAlone", "e5", false, 0.0F}, Case{"TwoPoints", "1.2.3", false, 0.0F},
        Case{"SignInside", "1-2", false, 0.0F}, Case{"TwoSigns", "++1", false, 0.0F},
        Case{"TwoExponents", "1e5e5", false, 0.0F}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Every float in steps across the whole range, written as the page writes
// sizes (nine significant digits), reads back as itself.
TEST(DecimalFloatRoundTrip, NineDigitsReadBackAsTheSameFloat) {
    // Runs from the smallest normal float up to, but not including, infinity. The odd step changes
    // the low mantissa bits along with the high ones: 0x00800000, 0x00810001, 0x00820002.
    for (std::uint32_t pattern = 0x00800000U; pattern < 0x7f800000U; pattern += 0x10001U) {
        const float value = from_bits(pattern);
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
        const Read read = read_with_reader(text);
        ASSERT_TRUE(read.taken) << text;
        ASSERT_EQ(bits(read.value), pattern) << text;
    }
}

// Against the C library's strtof on texts of every length and scale around
// the floats' range: the same float, and the same verdict. The floats
// below the smallest normal one are left out where the library is not the
// page's: C libraries differ on when such a result is a range error.
TEST(DecimalFloatAgainstStrtof, ReadsAsTheCLibraryDoes) {
    const std::vector<std::string> mantissas{
        "1",           "5",          "9",           "12",         "25",
        "1.5",         "0.1",        "7.0000001",   "99999999",   "16777217",
        "33554431",    "4.9406564",  "1.17549435",  "3.40282357", "2.5000000000000000001",
        "123456789012345678901234567890", "0.000000000000000000000000000000000001",
        "8.50705917e-1"};
    for (const std::string& mantissa : mantissas) {
        // Wide enough to take the mantissa 1 past both ends: 1e-52 underflows to zero and 1e42
        // overflows.
        for (int exponent = -52; exponent <= 42; ++exponent) {
            for (const char* sign : {"", "-"}) {
                const std::string text = sign + mantissa + "e" + std::to_string(exponent);
                const Read expected = read_with_strtof(text);
                const Read read = read_with_reader(text);
                // Strictly greater, because a result equal to FLT_MIN may have been rounded up
                // from below it, where libraries can disagree. An overflow gives infinity, so it
                // counts as in range and its refusal is compared too.
                const bool normal_range = std::fabs(expected.value) > FLT_MIN;
#if defined(__EMSCRIPTEN__)
                const bool same_library = true;
#else
                const bool same_library = false;
#endif
                // No mantissa here is zero, so a zero result means the text underflowed
                // completely, and both readers must refuse it.
                if (same_library || normal_range || expected.value == 0.0F) {
                    ASSERT_EQ(read.taken, expected.taken) << text;
                }
                // Even where the verdicts may differ, a float that both readers accept has to be
                // the same one.
                if (read.taken && expected.taken) {
                    ASSERT_EQ(bits(read.value), bits(expected.value)) << text;
                }
            }
        }
    }
}

} // namespace
