#include "platform/scheduler.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/journal_recorder.h"

namespace platform {

Timer::Timer(Scheduler& scheduler, std::string name, int interval_ms, bool enabled)
    : scheduler_(scheduler),
      name_(std::move(name)),
      rank_(scheduler_.enrol(*this)),
      interval_ms_(interval_ms) {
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

Scheduler::Scheduler(std::vector<std::string> same_instant_order)
    : same_instant_order_(std::move(same_instant_order)) {}

std::size_t Scheduler::enrol(Timer& timer) {
    const auto listed =
        std::find(same_instant_order_.begin(), same_instant_order_.end(), timer.name());
    if (listed == same_instant_order_.end()) {
        throw std::logic_error("timer " + timer.name() +
                               " is missing from the order of timers due at the same instant");
    }
    for (const Timer* other : timers_) {
        if (other->name() == timer.name()) {
            throw std::logic_error("a second timer is named " + timer.name());
        }
    }
    timers_.push_back(&timer);
    return static_cast<std::size_t>(listed - same_instant_order_.begin());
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

Timer* Scheduler::next_served(Microseconds wake, Microseconds& instant) const {
    Timer* served = nullptr;
    for (Timer* timer : timers_) {
        if (!timer->enabled_ || timer->due_us_ > wake) {
            continue;
        }
        // A tick missed by a whole period is not replayed: the one tick it
        // gets happens at the wake-up.
        const bool stalled = timer->due_us_ + timer->period_us() <= wake;
        const Microseconds at = stalled ? wake : timer->due_us_;
        if (served == nullptr || at < instant || (at == instant && timer->rank_ < served->rank_)) {
            served = timer;
            instant = at;
        }
    }
    return served;
}

void Scheduler::fire_due(Microseconds now) {
    if (dispatching_) {
        return;
    }
    Microseconds wake = std::max(now_us_, now);
    if (recorder_ != nullptr) {
        recorder_->record(Entry{.kind = Kind::Wake, .at = wake});
    }
    Microseconds instant = 0;
    while (Timer* timer = next_served(wake, instant)) {
        const Microseconds due = timer->due_us_;
        now_us_ = instant;
        ++timer->ticks_;
        if (timer->on_tick) {
            dispatch(timer->on_tick);
        }
        // A handler that wrote the interval or re-enabled its timer has
        // already counted its next tick from this instant, which is always
        // later than the old due time.
        if (timer->enabled_ && timer->due_us_ == due) {
            timer->due_us_ = timer->first_due_after(instant);
        }
        // A handler may move a virtual clock; the wake-up then reaches that far.
        wake = std::max(wake, now_us_);
    }
    now_us_ = wake;
}

void Scheduler::advance_to(Microseconds target, WakePolicy policy) {
    // Called from inside a handler, no tick may run: the clock only moves,
    // and the ticks it passed fire once each after the handler, as after a
    // stall.
    if (!dispatching_) {
        auto next_wake = [&] {
            return policy == WakePolicy::every_due_instant ? next_due_us() : next_wake_us();
        };
        for (Microseconds wake = next_wake(); wake >= 0 && wake <= target; wake = next_wake()) {
            fire_due(wake);
        }
    }
    now_us_ = std::max(now_us_, target);
}

} // namespace platform
