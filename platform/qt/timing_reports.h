#pragma once

#include "platform/scheduler.h"

namespace platform::qt {

// Reports for the performance measurements (bench/measure/), each switched
// on by an environment variable that names the file to write. Left unset,
// they cost a check and change nothing.

// VOIDRIFT_REPORT_FIRST_PAINT: the monotonic clock, in nanoseconds, as the
// process's first paint of its window ends. Call at the end of every paint.
void report_first_paint();

// VOIDRIFT_TICK_LOG: one line per tick of `timer`, the monotonic clock in
// nanoseconds as the tick is delivered. Call once the timer has its handler.
void log_ticks(Timer& timer);

} // namespace platform::qt
