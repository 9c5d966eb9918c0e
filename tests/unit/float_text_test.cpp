/*
 * Checks that nine_digit_text writes a float as printf's %.9g does. Chosen values are compared
 * with literal strings, and a sweep over bit patterns is compared with snprintf itself. The
 * literal cases also cover zero, infinity and NaN, which the sweep leaves out.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "platform/float_text.h"

namespace {

// The longest finite result, such as -1.40129846e-45, takes 15 characters plus the terminator, so
// it fits the buffer.
std::string printf_text(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

struct Written {
    // Becomes part of the test name, so it must be unique and free of spaces and punctuation.
    const char* name;
    float value;
    std::string text;
};

class NineDigitText : public ::testing::TestWithParam<Written> {};

TEST_P(NineDigitText, WritesAsPrintfDoes) {
    EXPECT_EQ(platform::nine_digit_text(GetParam().value), GetParam().text);
}

// Exponent form applies below 1e-4 and from 1e9 up; 1e-4F is stored slightly under 1e-4, so it
// gets one. In the ties, 4.001953125 keeps its even 2, while 4.005859375 rounds its 7 up to 8.
INSTANTIATE_TEST_SUITE_P(
    Values, NineDigitText,
    ::testing::Values(Written{"Zero", 0.0F, "0"}, Written{"NegativeZero", -0.0F, "-0"},
                      Written{"Whole", 679.0F, "679"}, Written{"Half", -0.5F, "-0.5"},
                      Written{"Third", 1.0F / 3, "0.333333343"},
                      Written{"TenThousandth", 1e-4F, "9.99999975e-05"},
                      Written{"JustBelowAThousandth", 0.000999999931F, "0.000999999931"},
                      Written{"NineDigitsWhole", 123456792.0F, "123456792"},
                      Written{"BillionIsExponentForm", 1e9F, "1e+09"},
                      Written{"RoundsUpToANewDigit", 999999999.0F, "1e+09"},
                      Written{"TieToEvenDown", 4.001953125F, "4.00195312"},
                      Written{"TieToEvenUp", 4.005859375F, "4.00585938"},
                      Written{"Largest", FLT_MAX, "3.40282347e+38"},
                      Written{"SmallestNormal", FLT_MIN, "1.17549435e-38"},
                      Written{"Smallest", std::numeric_limits<float>::denorm_min(),
                              "1.40129846e-45"},
                      Written{"Infinity", -std::numeric_limits<float>::infinity(), "-inf"},
                      Written{"NotANumber", std::numeric_limits<float>::quiet_NaN(), "nan"}),
    [](const ::testing::TestParamInfo<Written>& info) { return std::string(info.param.name); });

// Against the C library's printf on floats in steps across every binade,
// the ones below the smallest normal float among them, of both signs.
TEST(NineDigitTextAgainstPrintf, WritesEveryFloatAsPrintfDoes) {
    // Patterns run from the smallest subnormal to just below infinity. The odd step varies the low
    // bits and gives about 256 samples per binade of 2^23 patterns.
    for (std::uint32_t pattern = 1; pattern < 0x7f800000U; pattern += 0x7ffdU) {
        for (const std::uint32_t sign : {0U, 0x80000000U}) {
            const std::uint32_t bits = pattern | sign;
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            ASSERT_EQ(platform::nine_digit_text(value), printf_text(value)) << bits;
        }
    }
}

} // namespace
