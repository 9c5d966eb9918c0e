#pragma once

#include "platform/journal_entry.h"
#include "platform/scheduler.h"

namespace drivers::web {

// The page's timing log, for the tests and the benchmarks: kept only when
// the page's address holds ?timing, as lines in the page's
// voidriftPage.timingLog, one event each as it happens:
//
//     <ms> tick <timer name> <due>  a timer's tick is delivered, before its handler
//     <ms> keydown <code>           the form receives a key-down, before its handler
//     <ms> keyup <code>             the form receives a key-up, before its handler
//
// <ms> is the page's performance.now(), to the microsecond, <due> the tick's
// instant on the game's clock in microseconds (when it was due, however late
// the page ran it), and <code> the form's key code, as in the desktop's log.

// Logs every tick of every timer of `scheduler`. Call once, after every
// timer has its handler.
void log_timer_ticks(platform::Scheduler& scheduler);

// Logs an input the form receives (keys only).
void log_input(const platform::Entry& entry);

} // namespace drivers::web
