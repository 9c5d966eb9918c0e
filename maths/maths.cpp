#include "maths/maths.h"

#include <cmath>
#include <limits>

#include "maths/rounding_point.h"
#include "maths/sixteen_bit.h"
#include "maths/trigonometry.h"

namespace maths {

double sin_deg(double angle) {
    return sine(to_double(angle / kDegreesPerRadian));
}

double cos_deg(double angle) {
    return cosine(to_double(angle / kDegreesPerRadian));
}

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27U)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31U);
}

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

Random::Random(std::uint64_t seed, Clock clock) : clock_(std::move(clock)) {
    for (std::uint64_t& word : state_) {
        word = splitmix64(seed);
    }
}

void Random::reseed_from_clock() {
    if (clock_) {
        // xoshiro256** must never reach the all-zero state; xoring one word
        // with a clock reading keeps the other three, so it cannot.
        state_[0] ^= clock_();
    }
}

float Random::next_unit_single() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17U;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    // 24 random bits: every value is exact in single precision and below 1.
    return to_float(static_cast<float>(result >> 40U) * (1.0f / 16777216.0f));
}

std::int16_t Random::random_int(float lo, float hi) {
    if (hi < lo) {
        return static_cast<std::int16_t>(std::floor(lo));
    }
    for (;;) {
        reseed_from_clock();
        const float r = next_unit_single();
        const float t = to_float(to_float(to_float(to_float(hi - lo) + 1.0f) * r) + lo);
        const float v = std::floor(t);
        if (!(v > hi) && !(v < lo)) {
            // A range beyond 16 bits (a window wider than 32767 twips) gives
            // values the result cannot hold: they stop at its end.
            return round16(v);
        }
    }
}

float Random::random_single(double lo, double hi) {
    if (hi < lo) {
        return static_cast<float>(lo);
    }
    for (;;) {
        reseed_from_clock();
        const float r = next_unit_single();
        const double t = to_double(to_double(to_double(to_double(hi - lo) + 1.0) * r) + lo);
        const float v = to_float(t);
        if (!(static_cast<double>(v) > hi) && !(static_cast<double>(v) < lo)) {
            return v;
        }
    }
}

} // namespace maths
