#pragma once

#include <functional>
#include <string>

namespace drivers::qt {

// Reports for the performance measurements (bench/measure/) and the
// player's-eye tests (tests/e2e/), each switched on by an environment variable
// that names the file to write. Left unset, they cost a check and change
// nothing.

// VOIDRIFT_REPORT_FIRST_PAINT: the monotonic clock, in nanoseconds, as the
// process's first paint of its window ends. Call at the end of every paint.
void report_first_paint();

// VOIDRIFT_TICK_LOG: where the timing log (platform::TimingLog) is written,
// its lines stamped with the monotonic clock in nanoseconds; nothing when
// no file is named.
std::function<void(const std::string&)> timing_log_writer();

} // namespace drivers::qt
