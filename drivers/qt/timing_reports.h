#pragma once

#include "platform/scheduler.h"

namespace drivers::qt {

// Reports for the performance measurements (bench/measure/) and the
// player's-eye tests (tests/e2e/), each switched on by an environment variable
// that names the file to write. Left unset, they cost a check and change
// nothing.

// VOIDRIFT_REPORT_FIRST_PAINT: the monotonic clock, in nanoseconds, as the
// process's first paint of its window ends. Call at the end of every paint.
void report_first_paint();

// VOIDRIFT_TICK_LOG: the timing log, one event per line as it happens,
// written line by line so that a program ended by a signal loses none:
//
//     <ns> tick <timer name>    a timer's tick is delivered, before its handler
//     <ns> keydown <code>       the form receives a key-down, before its handler
//     <ns> keyup <code>         the form receives a key-up, before its handler
//
// <ns> is the monotonic clock (CLOCK_MONOTONIC, the clock of Python's
// time.monotonic_ns) in nanoseconds, <code> the form's key code (32 Space,
// 37 to 40 the arrows, 13 Enter). Fields are separated by one blank; a
// timer's name is its control's name and holds no blank.

// Logs every tick of every timer of `scheduler`. Call once, after every timer
// has its handler.
void log_timer_ticks(platform::Scheduler& scheduler);

enum class KeyAction { kDown, kUp };

// Logs a key event the form receives. Call as the form's handler runs.
void log_key(KeyAction action, int code);

} // namespace drivers::qt
