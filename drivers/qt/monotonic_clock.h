#pragma once

#include <chrono>

namespace drivers::qt {

// The system's monotonic clock in nanoseconds, from an origin every process
// on the machine shares, so a report can be set against another program's
// readings. Every time the Qt driver keeps is read from it.
inline long long monotonic_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Microseconds on the monotonic clock since the stopwatch was made.
class Stopwatch {
public:
    Stopwatch() : start_ns_(monotonic_ns()) {}
    long long elapsed_us() const { return (monotonic_ns() - start_ns_) / 1000; }

private:
    long long start_ns_;
};

} // namespace drivers::qt
