#pragma once

namespace maths {

// The game's own sine and cosine of an angle in radians, built from IEEE
// additions, subtractions, multiplications and divisions only, so every
// compiler, CPU and C library gives the same bits (the C library's own differ
// by CPU and by library).
//
// For |x| <= kExactReductionLimit the result is within one unit in the last
// place of the correctly rounded value; the game passes less than 600. Beyond
// the limit the multiple of pi/2 no longer fits the exact reduction, so x is
// first brought below it by subtracting multiples of the double nearest 2 pi,
// each subtraction exact: the result is that of the remainder, the same on
// every machine and within [-1, 1], but no longer close to the true sine of
// such a huge x. Infinite and NaN arguments give NaN.
inline constexpr double kExactReductionLimit = 1.6e6;

double sine(double x);
double cosine(double x);

} // namespace maths
