#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/microseconds.h"

namespace platform {

class Recorder;

// The shortest period any timer runs at: the classic desktop timer granularity
// the game's speeds were tuned for. A 1 ms request ticks 64 times a second.
inline constexpr Microseconds kShortestPeriodUs = 15625;

class Scheduler;

// A periodic timer of the form. While enabled, `on_tick` runs every Interval
// milliseconds, but never more often than 64 times a second. A timer asked
// for less than that runs on the clock's 64 Hz tick: its ticks fall on the
// multiples of the shortest period, as a desktop serves its timers at the
// system clock's tick, so all such timers tick together.
class Timer {
public:
    // `name` is the control's name, as the timing log and tests report it.
    // It must be in the scheduler's same-instant order, and no other timer of
    // that scheduler may bear it: otherwise this throws std::logic_error.
    Timer(Scheduler& scheduler, std::string name, int interval_ms, bool enabled);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    std::function<void()> on_tick;

    const std::string& name() const { return name_; }

    bool enabled() const { return enabled_; }
    // Enabling a running timer leaves its countdown alone; enabling a stopped
    // one starts a full period from now (the interval, then the next clock
    // tick, for a timer on the clock's tick).
    void set_enabled(bool enabled);
    int interval() const { return interval_ms_; }
    // Writing the interval restarts the countdown, so writing it from inside
    // the timer's own tick sets the delay to the next tick.
    void set_interval(int interval_ms);

    Microseconds period_us() const;
    Microseconds due_us() const { return due_us_; }
    // How many times it has fired.
    std::uint64_t ticks() const { return ticks_; }

private:
    friend class Scheduler;
    bool on_clock_tick() const;
    // When a countdown started at `now` first comes due.
    Microseconds first_due_after(Microseconds now) const;

    Scheduler& scheduler_;
    std::string name_;
    // Its place in the scheduler's same-instant order.
    std::size_t rank_;
    int interval_ms_;
    bool enabled_ = false;
    Microseconds due_us_ = 0;
    std::uint64_t ticks_ = 0;
};

// How a virtual clock wakes to serve the timers.
enum class WakePolicy {
    // A wake-up at every due instant: each tick runs exactly on time.
    every_due_instant,
    // The wake-ups a real clock makes (`next_wake_us`, then `fire_due`), so
    // that a timer may be served up to a clock tick late together with others.
    like_real_clock,
};

// Delivers timer ticks on one thread, one handler at a time. The drivers own
// the clock: the headless driver advances a virtual one, the Qt driver reads
// the monotonic clock.
//
// The timing rule both clocks keep: a real clock may serve several due timers
// in one wake-up, to save wake-ups, but what the handlers do is exactly what
// a wake-up at every due instant would have them do.
//  - Timers served in one wake-up fire in the order of their due instants;
//    timers due at the same instant fire in the same-instant order.
//  - Inside a tick, `now_us()` is that tick's due instant, so a countdown
//    restarted in a handler (by writing the interval or enabling a timer)
//    counts from the due instant, not from the late wake-up. A timer that so
//    comes due before the wake-up fires in the same wake-up, in its place.
//  - After a stall there is no burst: a timer that fell a whole period or
//    more behind fires once, its tick taken to happen at the wake-up, and
//    counts its next period from there.
// The real window then differs from the headless one only in when a handler
// runs (less than a clock tick late), never in what it does, nor in the
// long-run rate of any timer.
class Scheduler {
public:
    // `same_instant_order` names every timer this scheduler serves, in the
    // order they fire when due at the same instant. Written once as a list,
    // it is the order of a fixed-tick game's tickers; a timer missing from it
    // is refused when it is created, rather than slotted in somewhere.
    explicit Scheduler(std::vector<std::string> same_instant_order);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    Microseconds now_us() const { return now_us_; }

    // Every timer of the form, in creation order.
    const std::vector<Timer*>& timers() const { return timers_; }

    // Earliest due time of any enabled timer, or -1 when none is enabled.
    Microseconds next_due_us() const;

    // When a real clock should next wake, or -1 when no timer is enabled: the
    // earliest due time, unless a timer on the clock's tick falls due less
    // than a tick after it. That one wake-up then serves both, the earlier
    // timer running late by less than a tick, so a 40 ms timer costs no
    // wake-up of its own while the frame tick runs.
    Microseconds next_wake_us() const;

    // Serves every enabled timer due at or before `now`, by the rule above.
    void fire_due(Microseconds now);

    // Moves the clock to `target`, waking on the way as `policy` says. This
    // is the virtual clock of tests and soak runs. Inside a handler it only
    // moves the clock; the ticks passed fire after it.
    void advance_to(Microseconds target, WakePolicy policy = WakePolicy::every_due_instant);

    // True while a handler runs; the drivers use it to keep handlers from
    // nesting (a modal message box spins an event loop of its own).
    bool dispatching() const { return dispatching_; }

    // Runs `handler` as one event: ticks never run inside it.
    void dispatch(const std::function<void()>& handler);

    // While a demo is recorded, every wake-up goes to `recorder`.
    void set_recorder(Recorder* recorder) { recorder_ = recorder; }

private:
    friend class Timer;
    Recorder* recorder_ = nullptr;
    // The timer the wake-up at `wake` serves next, and the instant its tick
    // happens at; nullptr when none is left due.
    Timer* next_served(Microseconds wake, Microseconds& instant) const;
    // Registers a new timer and returns its place in the same-instant order.
    std::size_t enrol(Timer& timer);

    std::vector<std::string> same_instant_order_;
    std::vector<Timer*> timers_;
    Microseconds now_us_ = 0;
    bool dispatching_ = false;
};

} // namespace platform
