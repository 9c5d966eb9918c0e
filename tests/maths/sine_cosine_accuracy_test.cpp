// The game's own sine and cosine against MPFR's correctly rounded ones, over
// every kind of argument the game passes and over random doubles.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "maths/rounding_point.h"
#include "maths/trigonometry.h"

namespace {

// Far more than the 53 bits of a double, so the reference's own rounding is
// a negligible part of the error measured.
constexpr mpfr_prec_t kReferenceBits = 160;

class Reference {
public:
    Reference() { mpfr_inits2(kReferenceBits, argument_, exact_, difference_, nullptr); }
    ~Reference() { mpfr_clears(argument_, exact_, difference_, nullptr); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // How far `computed` lies from the exact value of the function at x, in
    // units in the last place of the correctly rounded result.
    double error_in_ulps(int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double x,
                         double computed) {
        mpfr_set_d(argument_, x, MPFR_RNDN);
        function(exact_, argument_, MPFR_RNDN);
        const double rounded = mpfr_get_d(exact_, MPFR_RNDN);
        mpfr_set_d(difference_, computed, MPFR_RNDN);
        mpfr_sub(difference_, difference_, exact_, MPFR_RNDN);
        const double difference = std::fabs(mpfr_get_d(difference_, MPFR_RNDN));
        if (rounded == 0) {
            return difference == 0 ? 0 : INFINITY;
        }
        int exponent = 0;
        std::frexp(rounded, &exponent);
        return std::ldexp(difference, 53 - exponent);
    }

private:
    mpfr_t argument_, exact_, difference_;
};

// A family of arguments in radians, each the double the game's functions
// actually take the sine or cosine of.
struct ArgumentFamily {
    const char* name;
    std::function<std::vector<double>()> make;
};

void PrintTo(const ArgumentFamily& family, std::ostream* out) {
    *out << family.name;
}

double radians(double degrees) {
    return maths::to_double(degrees / maths::kDegreesPerRadian);
}

std::vector<double> whole_and_half_degrees() {
    std::vector<double> arguments;
    for (int half_degrees = -1440; half_degrees <= 1440; ++half_degrees) {
        arguments.push_back(radians(half_degrees * 0.5));
    }
    return arguments;
}

// The craft turns in whole steps of 5 degrees from 270, kept within 0..360
// by the drawing, and thrusts along its tail (heading - 180); debris leaves
// at multiples of 30 degrees.
std::vector<double> headings() {
    std::vector<double> arguments;
    for (int step = -144; step <= 144; ++step) {
        const float heading = static_cast<float>(step * 5);
        arguments.push_back(radians(heading));
        arguments.push_back(radians(maths::to_float(heading - 180.0f)));
    }
    for (int k = 0; k < 12; ++k) {
        arguments.push_back(radians(k * 30.0));
    }
    return arguments;
}

// A rock's angle grows by its single-precision spin once per outline segment
// and is wrapped into 0..360; each segment's ends lie at the outline's whole
// angle plus it. Spins come from 0.01..0.5 at the start and 0.1..0.7 after a
// hit; outline angles are whatever the file holds.
std::vector<double> outline_angles() {
    std::mt19937_64 engine(20261217);
    std::uniform_real_distribution<float> spin_range(0.01f, 0.7f);
    std::uniform_int_distribution<int> file_angle(-32768, 32767);
    std::vector<double> arguments;
    for (int rock = 0; rock < 100; ++rock) {
        const float spin = spin_range(engine);
        float angle = 0;
        for (int turn = 0; turn < 2000; ++turn) {
            angle = maths::to_float(angle + spin);
            while (angle > 360.0f) {
                angle = maths::to_float(angle - 360.0f);
            }
            const int shipped = (turn % 9) * 45;
            const int anywhere = file_angle(engine);
            arguments.push_back(radians(maths::to_float(static_cast<float>(shipped) + angle)));
            arguments.push_back(radians(maths::to_float(static_cast<float>(anywhere) + angle)));
        }
    }
    return arguments;
}

std::vector<double> random_doubles(double limit, int count, std::uint64_t seed) {
    std::mt19937_64 engine(seed);
    std::uniform_real_distribution<double> range(-limit, limit);
    std::vector<double> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(range(engine));
    }
    return arguments;
}

// Random doubles of every size from 2^-30 up to the reduction's limit:
// uniform in the exponent, so small arguments are tried as often as big.
std::vector<double> random_magnitudes() {
    std::mt19937_64 engine(7);
    std::uniform_real_distribution<double> exponent(-30, std::log2(maths::kExactReductionLimit));
    std::vector<double> arguments;
    for (int i = 0; i < 200000; ++i) {
        const double x = std::exp2(exponent(engine));
        arguments.push_back(i % 2 == 0 ? x : -x);
    }
    return arguments;
}

// The doubles nearest multiples of pi/2, where reduction cancels the most.
std::vector<double> near_multiples_of_half_pi() {
    std::vector<double> arguments;
    mpfr_t half_pi, multiple;
    mpfr_inits2(kReferenceBits, half_pi, multiple, nullptr);
    mpfr_const_pi(half_pi, MPFR_RNDN);
    mpfr_div_ui(half_pi, half_pi, 2, MPFR_RNDN);
    for (long n = 1; n < (1L << 20); n += (n < 5000 ? 1 : 97)) {
        mpfr_mul_si(multiple, half_pi, n, MPFR_RNDN);
        const double x = mpfr_get_d(multiple, MPFR_RNDN);
        for (double y : {x, std::nextafter(x, 0.0), std::nextafter(x, 1e300)}) {
            if (std::fabs(y) <= maths::kExactReductionLimit) {
                arguments.push_back(y);
            }
        }
    }
    mpfr_clears(half_pi, multiple, nullptr);
    return arguments;
}

class SineCosineAccuracy : public ::testing::TestWithParam<ArgumentFamily> {};

TEST_P(SineCosineAccuracy, WithinOneUnitInTheLastPlace) {
    const std::vector<double> arguments = GetParam().make();
    Reference reference;
    double worst_sine = 0;
    double worst_cosine = 0;
    double worst_sine_at = 0;
    double worst_cosine_at = 0;
    for (double x : arguments) {
        const double sine_error = reference.error_in_ulps(mpfr_sin, x, maths::sine(x));
        const double cosine_error = reference.error_in_ulps(mpfr_cos, x, maths::cosine(x));
        if (sine_error > worst_sine) {
            worst_sine = sine_error;
            worst_sine_at = x;
        }
        if (cosine_error > worst_cosine) {
            worst_cosine = cosine_error;
            worst_cosine_at = x;
        }
    }
    std::printf("%s: %zu arguments, worst sine %.3f ulp at %a, worst cosine %.3f ulp at %a\n",
                GetParam().name, arguments.size(), worst_sine, worst_sine_at, worst_cosine,
                worst_cosine_at);
    EXPECT_LT(worst_sine, 1.0) << "at " << worst_sine_at;
    EXPECT_LT(worst_cosine, 1.0) << "at " << worst_cosine_at;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, SineCosineAccuracy,
    ::testing::Values(ArgumentFamily{"WholeAndHalfDegrees", whole_and_half_degrees},
                      ArgumentFamily{"Headings", headings},
                      ArgumentFamily{"OutlineAngles", outline_angles},
                      ArgumentFamily{"RandomDoublesWithinTheGamesRange",
                                     [] { return random_doubles(600, 300000, 1); }},
                      ArgumentFamily{
                          "RandomDoublesUpToTheLimit",
                          [] { return random_doubles(maths::kExactReductionLimit, 100000, 2); }},
                      ArgumentFamily{"RandomMagnitudes", random_magnitudes},
                      ArgumentFamily{"NearMultiplesOfHalfPi", near_multiples_of_half_pi}),
    [](const auto& info) { return std::string(info.param.name); });

// The degree functions take the sine of exactly the quotient the game divides
// out, so their accuracy is that of the radian functions on it.
TEST(DegreeSineCosine, AreTheRadianFunctionsOfTheQuotient) {
    for (int half_degrees = -1440; half_degrees <= 1440; ++half_degrees) {
        const double angle = half_degrees * 0.5;
        ASSERT_EQ(maths::sin_deg(angle), maths::sine(radians(angle))) << angle;
        ASSERT_EQ(maths::cos_deg(angle), maths::cosine(radians(angle))) << angle;
    }
}

} // namespace
