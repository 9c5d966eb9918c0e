#pragma once

#include <functional>
#include <string>

#include "platform/form.h"
#include "platform/journal_entry.h"
#include "platform/scheduler.h"

namespace platform {

// The timing log, for the player's-eye tests and the benchmarks: one line
// per event as it happens,
//
//     <time> tick <timer name> <due>  a timer's tick is delivered, before its handler
//     <time> keydown <code>           the form receives a key-down, before its handler
//     <time> keyup <code>             the form receives a key-up, before its handler
//     <time> resize <cw> <ch> <ow> <oh>  the form has new sizes, before its Resize
//     <time> sound <cue>              a cue is handed to the sound device (desktop)
//
// <time> is the driver's clock as the tests on it read it: the desktop's
// monotonic clock in nanoseconds (CLOCK_MONOTONIC, Python's
// time.monotonic_ns), the page's performance.now() in milliseconds to the
// microsecond. <due> is the tick's instant on the game's clock in
// microseconds: when it was due, however late the driver ran it. <code> is
// the form's key code (32 Space, 37 to 40 the arrows, 13 Enter), <cue> the
// cue's name (sound/cue.h). <cw> <ch> are the client area's width and height
// the form now reads, <ow> <oh> its outer size, in twips. Fields are separated by one blank; a
// timer's name is its control's name and holds none.
class TimingLog {
public:
    // `write` stamps a line (given without its time) with the driver's
    // clock and keeps it, at once: a program ended by a signal loses none.
    explicit TimingLog(std::function<void(const std::string&)> write);

    // Logs every tick of every timer of `scheduler`. Call once, after every
    // timer has its handler.
    void log_timer_ticks(Scheduler& scheduler);
    // Logs an input `form` receives (keys and its new sizes); call as its
    // handler runs.
    void log_input(const Entry& entry, const Form& form);

private:
    std::function<void(const std::string&)> write_;
};

} // namespace platform
