#include "platform/scheduler.h"

#include <algorithm>
#include <utility>

#include "platform/journal/recorder.h"

namespace platform {

Timer::Timer(Scheduler& scheduler, std::string name, int interval_ms, bool enabled)
    : scheduler_(scheduler), name_(std::move(name)), interval_ms_(interval_ms) {
    scheduler_.timers_.push_back(this);
    set_enabled(enabled);
}

Microseconds Timer::period_us() const {
    return std::max<Microseconds>(Microseconds{interval_ms_} * 1000, kShortestPeriodUs);
}

bool Timer::on_clock_tick() const {
    return Microseconds{interval_ms_} * 1000 < kShortestPeriodUs;
}

Microseconds Timer::first_due_after(Microseconds now) const {
    if (!on_clock_tick()) {
        return now + period_us();
    }
    const Microseconds earliest =
        now + std::max<Microseconds>(Microseconds{interval_ms_} * 1000, 1);
    return (earliest + kShortestPeriodUs - 1) / kShortestPeriodUs * kShortestPeriodUs;
}

void Timer::set_enabled(bool enabled) {
    if (enabled && !enabled_) {
        due_us_ = first_due_after(scheduler_.now_us_);
    }
    enabled_ = enabled;
}

void Timer::set_interval(int interval_ms) {
    interval_ms_ = interval_ms;
    if (enabled_) {
        due_us_ = first_due_after(scheduler_.now_us_);
    }
}

Microseconds Scheduler::next_due_us() const {
    Microseconds next = -1;
    for (const Timer* timer : timers_) {
        if (timer->enabled_ && (next < 0 || timer->due_us_ < next)) {
            next = timer->due_us_;
        }
    }
    return next;
}

Microseconds Scheduler::next_wake_us() const {
    const Microseconds next = next_due_us();
    for (const Timer* timer : timers_) {
        if (timer->enabled_ && timer->on_clock_tick() && timer->due_us_ >= next &&
            timer->due_us_ < next + kShortestPeriodUs) {
            return timer->due_us_;
        }
    }
    return next;
}

void Scheduler::dispatch(const std::function<void()>& handler) {
    if (dispatching_) {
        return;
    }
    dispatching_ = true;
    handler();
    dispatching_ = false;
}

void Scheduler::fire_due(Microseconds now) {
    if (dispatching_) {
        return;
    }
    now_us_ = std::max(now_us_, now);
    if (recorder_ != nullptr) {
        recorder_->record(journal::Entry{.kind = journal::Kind::Wake, .at = now_us_});
    }
    for (Timer* timer : timers_) {
        if (!timer->enabled_ || timer->due_us_ > now_us_) {
            continue;
        }
        const Microseconds due = timer->due_us_;
        ++timer->ticks_;
        if (timer->on_tick) {
            dispatch(timer->on_tick);
        }
        // A handler that wrote the interval or re-enabled its timer has set
        // the next due time itself.
        if (timer->enabled_ && timer->due_us_ == due) {
            Microseconds next = due + timer->period_us();
            if (next <= now_us_) {
                next = timer->first_due_after(now_us_);
            }
            timer->due_us_ = next;
        }
    }
}

void Scheduler::advance_to(Microseconds target) {
    // Called from inside a handler, no tick may run: the clock only moves,
    // and the ticks it passed fire once each after the handler, as after a
    // stall.
    if (!dispatching_) {
        for (Microseconds next = next_due_us(); next >= 0 && next <= target; next = next_due_us()) {
            fire_due(next);
        }
    }
    now_us_ = std::max(now_us_, target);
}

} // namespace platform
