#pragma once

namespace maths {

// A value passed through here is rounded to the named precision at this very
// point, whatever the compiler or the CPU would otherwise keep: the store to
// memory cannot hold x87 extended precision, and a product stored apart can
// no longer be fused with the sum it feeds. Every value that is simulated,
// drawn or hashed goes through one of these where the game rounds it, so two
// machines agree to the last bit without relying on build flags.
inline float to_float(double value) {
    const volatile float stored = static_cast<float>(value);
    return stored;
}

inline double to_double(double value) {
    const volatile double stored = value;
    return stored;
}

} // namespace maths
