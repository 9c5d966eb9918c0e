#include "maths/trigonometry.h"

#include <cstdint>

#include "maths/rounding_point.h"

// Cody and Waite's method: x = n * pi/2 + r with |r| <= about pi/4, r carried
// as a sum of two doubles, then a polynomial for sin r or cos r chosen and
// signed by n mod 4. The polynomials are the Taylor series, taken far enough
// that the first term left out lies below 2^-60 of the result on |r| <= pi/4.
namespace maths {
namespace {

// pi/2 in four parts. The first three have 33 significant bits, so their
// products with any n below 2^20 are exact; the fourth is the double nearest
// the rest. Together they hold pi/2 to about 150 bits, enough that even the
// x nearest a multiple of pi/2 keeps its remainder to full precision.
constexpr double kHalfPiPart1 = 0x1.921fb544p+0;
constexpr double kHalfPiPart2 = 0x1.0b4611a6p-34;
constexpr double kHalfPiPart3 = 0x1.3198a2ep-69;
constexpr double kHalfPiPart4 = 0x1.b839a252049c1p-104;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kTwoPi = 4 * kHalfPiPart1;
// Adding and then subtracting 1.5 * 2^52 rounds a double below 2^51 to the
// nearest whole number, ties to even.
constexpr double kRoundingShift = 0x1.8p52;

// Below this, sin x rounds to x and cos x to 1.
constexpr double kTiny = 0x1p-27;

struct Reduced {
    double hi;
    double lo;
    // n mod 4: which quarter turn x lies in.
    unsigned quadrant;
};

// a + b = sum + error exactly (Knuth's two-sum, for any order of size).
void two_sum(double a, double b, double& sum, double& error) {
    sum = to_double(a + b);
    const double b_part = to_double(sum - a);
    const double a_part = to_double(sum - b_part);
    error = to_double(to_double(a - a_part) + to_double(b - b_part));
}

double magnitude(double x) {
    return x < 0 ? -x : x;
}

// Subtracts multiples of kTwoPi doubled up to just below x and halved back
// down; each subtraction takes b <= r < 2b, so it is exact.
double below_reduction_limit(double x) {
    double r = magnitude(x);
    double b = kTwoPi;
    while (to_double(b * 2) <= r) {
        b = to_double(b * 2);
    }
    while (b >= kTwoPi) {
        if (r >= b) {
            r = to_double(r - b);
        }
        b = to_double(b * 0.5);
    }
    return x < 0 ? -r : r;
}

Reduced reduce(double x) {
    if (magnitude(x) > kExactReductionLimit) {
        x = below_reduction_limit(x);
    }
    const double n =
        to_double(to_double(to_double(x * kTwoOverPi) + kRoundingShift) - kRoundingShift);
    // Exact: n * part1 has at most 53 bits and lies within pi/4 of x.
    const double r1 = to_double(x - to_double(n * kHalfPiPart1));
    double hi = 0;
    double lo = 0;
    two_sum(r1, -to_double(n * kHalfPiPart2), hi, lo);
    double error = 0;
    two_sum(hi, -to_double(n * kHalfPiPart3), hi, error);
    lo = to_double(lo + error);
    lo = to_double(lo - to_double(n * kHalfPiPart4));
    const double sum = to_double(hi + lo);
    lo = to_double(lo - to_double(sum - hi));
    const auto whole = static_cast<std::int64_t>(n);
    return {sum, lo, static_cast<unsigned>(whole & 3)};
}

// The Taylor coefficients, each the double nearest 1/k!, rounded here once.
constexpr double kInverseFactorial3 = 1.0 / 6.0;
constexpr double kInverseFactorial4 = 1.0 / 24.0;
constexpr double kInverseFactorial5 = 1.0 / 120.0;
constexpr double kInverseFactorial6 = 1.0 / 720.0;
constexpr double kInverseFactorial7 = 1.0 / 5040.0;
constexpr double kInverseFactorial8 = 1.0 / 40320.0;
constexpr double kInverseFactorial9 = 1.0 / 362880.0;
constexpr double kInverseFactorial10 = 1.0 / 3628800.0;
constexpr double kInverseFactorial11 = 1.0 / 39916800.0;
constexpr double kInverseFactorial12 = 1.0 / 479001600.0;
constexpr double kInverseFactorial13 = 1.0 / 6227020800.0;
constexpr double kInverseFactorial14 = 1.0 / 87178291200.0;
constexpr double kInverseFactorial15 = 1.0 / 1307674368000.0;
constexpr double kInverseFactorial16 = 1.0 / 20922789888000.0;
constexpr double kInverseFactorial17 = 1.0 / 355687428096000.0;
constexpr double kInverseFactorial18 = 1.0 / 6402373705728000.0;

// One Horner step: p z + c, with both operations rounded where written.
double horner(double p, double z, double c) {
    return to_double(to_double(p * z) + c);
}

// sin(x + y) for |x| <= pi/4 and y below an ulp of x:
// x + x^3 P(x^2) + y (1 - x^2 / 2), y taken to first order. The part added
// to x is below a tenth of it, so its own rounding errors shrink by as much.
double sine_kernel(double x, double y) {
    if (magnitude(x) < kTiny) {
        return x;
    }
    const double z = to_double(x * x);
    double p = kInverseFactorial17;
    p = horner(p, z, -kInverseFactorial15);
    p = horner(p, z, kInverseFactorial13);
    p = horner(p, z, -kInverseFactorial11);
    p = horner(p, z, kInverseFactorial9);
    p = horner(p, z, -kInverseFactorial7);
    p = horner(p, z, kInverseFactorial5);
    p = horner(p, z, -kInverseFactorial3);
    const double cube_term = to_double(to_double(x * z) * p);
    const double y_term = to_double(y - to_double(y * to_double(z * 0.5)));
    return to_double(x + to_double(cube_term + y_term));
}

// cos(x + y) for |x| <= pi/4: 1 - x^2 / 2 + x^4 Q(x^2) - x y. The step
// w = 1 - x^2 / 2 is rounded, but 1 - w is exact, so its rounding error is
// recovered and added with the small terms: the sum is rounded only once.
double cosine_kernel(double x, double y) {
    if (magnitude(x) < kTiny) {
        return 1.0;
    }
    const double z = to_double(x * x);
    double q = -kInverseFactorial18;
    q = horner(q, z, kInverseFactorial16);
    q = horner(q, z, -kInverseFactorial14);
    q = horner(q, z, kInverseFactorial12);
    q = horner(q, z, -kInverseFactorial10);
    q = horner(q, z, kInverseFactorial8);
    q = horner(q, z, -kInverseFactorial6);
    q = horner(q, z, kInverseFactorial4);
    const double half_z = to_double(z * 0.5);
    const double w = to_double(1.0 - half_z);
    const double w_error = to_double(to_double(1.0 - w) - half_z);
    const double tail = to_double(to_double(to_double(z * z) * q) - to_double(x * y));
    return to_double(w + to_double(w_error + tail));
}

bool is_finite(double x) {
    return to_double(x - x) == 0;
}

} // namespace

double sine(double x) {
    if (!is_finite(x)) {
        return to_double(x - x);
    }
    const Reduced r = reduce(x);
    switch (r.quadrant) {
        case 0: return sine_kernel(r.hi, r.lo);
        case 1: return cosine_kernel(r.hi, r.lo);
        case 2: return -sine_kernel(r.hi, r.lo);
        default: return -cosine_kernel(r.hi, r.lo);
    }
}

double cosine(double x) {
    if (!is_finite(x)) {
        return to_double(x - x);
    }
    const Reduced r = reduce(x);
    switch (r.quadrant) {
        case 0: return cosine_kernel(r.hi, r.lo);
        case 1: return -sine_kernel(r.hi, r.lo);
        case 2: return -cosine_kernel(r.hi, r.lo);
        default: return sine_kernel(r.hi, r.lo);
    }
}

} // namespace maths
