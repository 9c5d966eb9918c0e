#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace maths {

// The degrees-per-radian divisor the game's geometry was tuned with. It is
// the decimal as written, three units in the last place below 180/pi.
inline constexpr double kDegreesPerRadian = 57.2957795130823;

double sin_deg(double angle);
double cos_deg(double angle);

// Random numbers in an inclusive range. Every draw first mixes a clock
// reading into the generator's running state (never replacing it, so many
// draws within one clock tick still differ), then rejects candidates
// outside the range and draws again.
class Random {
public:
    using Clock = std::function<std::uint64_t()>;

    Random(std::uint64_t seed, Clock clock);

    // A whole number lo <= v <= hi, taken with floor from a single-precision
    // scaling. Returns lo at once when hi < lo, where no value could pass.
    std::int16_t random_int(float lo, float hi);
    // A single-precision number lo <= v <= hi, scaled by hi - lo + 1 as for
    // whole numbers. Returns lo at once when hi < lo.
    float random_single(double lo, double hi);

    // The generator's whole state: what every later draw follows from.
    std::span<const std::uint64_t, 4> state() const { return state_; }

private:
    void reseed_from_clock();
    float next_unit_single();

    std::uint64_t state_[4];
    Clock clock_;
};

} // namespace maths
