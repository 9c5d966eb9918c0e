#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scheduler.h"

namespace {

using platform::kShortestPeriodUs;
using platform::Microseconds;
using platform::Scheduler;
using platform::Timer;

constexpr Microseconds kSecondUs = 1'000'000;

// Records the virtual instant of every tick of one timer.
struct TickLog {
    explicit TickLog(Scheduler& scheduler, Timer& timer) {
        timer.on_tick = [this, &scheduler] { at_us.push_back(scheduler.now_us()); };
    }
    std::vector<Microseconds> at_us;
};

struct RateCase {
    int interval_ms;
    int ticks_per_second;
};

void PrintTo(const RateCase& c, std::ostream* out) {
    *out << c.interval_ms << " ms";
}

class TimerRate : public testing::TestWithParam<RateCase> {};

// The game's speeds were tuned for a timer that never ticks faster than
// 64 Hz; anything slower runs at its exact interval.
TEST_P(TimerRate, TicksPerVirtualSecond) {
    Scheduler scheduler{{"timer"}};
    Timer timer(scheduler, "timer", GetParam().interval_ms, true);
    int ticks = 0;
    timer.on_tick = [&] { ++ticks; };
    scheduler.advance_to(kSecondUs);
    EXPECT_EQ(ticks, GetParam().ticks_per_second);
}

INSTANTIATE_TEST_SUITE_P(Scheduler, TimerRate,
                         testing::Values(RateCase{1, 64}, RateCase{15, 64}, RateCase{16, 62},
                                         RateCase{25, 40}, RateCase{40, 25}, RateCase{300, 3},
                                         RateCase{500, 2}, RateCase{1000, 1}),
                         [](const testing::TestParamInfo<RateCase>& info) {
                             return std::to_string(info.param.interval_ms) + "ms";
                         });

TEST(Scheduler, TicksFallOnExactMicrosecondMultiplesWithoutDrift) {
    Scheduler scheduler{{"fast", "odd"}};
    Timer fast(scheduler, "fast", 1, true);
    Timer odd(scheduler, "odd", 16, true);
    TickLog fast_log(scheduler, fast);
    TickLog odd_log(scheduler, odd);
    scheduler.advance_to(10 * kSecondUs);

    ASSERT_EQ(fast_log.at_us.size(), 640u);
    ASSERT_EQ(odd_log.at_us.size(), 625u);
    for (std::size_t k = 0; k < fast_log.at_us.size(); ++k) {
        ASSERT_EQ(fast_log.at_us[k], static_cast<Microseconds>(k + 1) * kShortestPeriodUs);
    }
    for (std::size_t k = 0; k < odd_log.at_us.size(); ++k) {
        ASSERT_EQ(odd_log.at_us[k], static_cast<Microseconds>(k + 1) * 16'000);
    }
}

// The frame tick, the fire gate and the turning timers ask for 1 ms: they
// tick together on the clock's 64 Hz tick, whenever each was enabled, once
// their interval has passed.
TEST(Scheduler, TimersShorterThanTheClockTickShareIt) {
    struct Start {
        Microseconds enabled_at_us;
        int interval_ms;
        Microseconds first_tick_us;
    };
    const Start starts[] = {
        {0, 1, 15'625},      {5'000, 1, 15'625},   {14'625, 1, 15'625},  {14'626, 1, 31'250},
        {15'625, 1, 31'250}, {20'000, 15, 46'875}, {20'000, 16, 36'000}, {100'000, 40, 140'000},
    };
    for (const Start& start : starts) {
        Scheduler scheduler{{"timer"}};
        Timer timer(scheduler, "timer", start.interval_ms, false);
        TickLog log(scheduler, timer);
        scheduler.advance_to(start.enabled_at_us);
        timer.set_enabled(true);
        scheduler.advance_to(start.first_tick_us + 2 * timer.period_us());
        ASSERT_EQ(log.at_us.size(), 3u) << start.enabled_at_us << " us, " << start.interval_ms;
        EXPECT_EQ(log.at_us[0], start.first_tick_us)
            << start.enabled_at_us << " us, " << start.interval_ms << " ms";
        EXPECT_EQ(log.at_us[2] - log.at_us[1], timer.period_us());
    }
}

TEST(Scheduler, EnablingARunningTimerKeepsItsSchedule) {
    Scheduler scheduler{{"timer"}};
    Timer timer(scheduler, "timer", 100, true);
    TickLog log(scheduler, timer);
    scheduler.advance_to(30'000);
    timer.set_enabled(true);
    scheduler.advance_to(250'000);
    EXPECT_EQ(log.at_us, (std::vector<Microseconds>{100'000, 200'000}));
}

TEST(Scheduler, EnablingAStoppedTimerStartsAFullPeriodFromNow) {
    Scheduler scheduler{{"timer"}};
    Timer timer(scheduler, "timer", 100, false);
    TickLog log(scheduler, timer);
    scheduler.advance_to(30'000);
    timer.set_enabled(true);
    scheduler.advance_to(150'000);
    timer.set_enabled(false);
    scheduler.advance_to(170'000);
    timer.set_enabled(true);
    scheduler.advance_to(400'000);
    EXPECT_EQ(log.at_us, (std::vector<Microseconds>{130'000, 270'000, 370'000}));
}

TEST(Scheduler, DisablingCancelsThePendingTick) {
    Scheduler scheduler{{"timer"}};
    Timer timer(scheduler, "timer", 100, true);
    TickLog log(scheduler, timer);
    scheduler.advance_to(99'999);
    timer.set_enabled(false);
    scheduler.advance_to(kSecondUs);
    EXPECT_TRUE(log.at_us.empty());
    EXPECT_EQ(scheduler.next_due_us(), -1);
}

TEST(Scheduler, WritingTheIntervalRestartsTheCountdown) {
    Scheduler scheduler{{"timer"}};
    Timer timer(scheduler, "timer", 100, true);
    TickLog log(scheduler, timer);
    scheduler.advance_to(60'000);
    timer.set_interval(100);
    scheduler.advance_to(200'000);
    timer.set_interval(1);
    scheduler.advance_to(240'000);
    // A 1 ms interval then puts the timer on the clock's 64 Hz tick.
    EXPECT_EQ(log.at_us, (std::vector<Microseconds>{160'000, 203'125, 218'750, 234'375}));
}

TEST(Scheduler, WritingTheIntervalOfAStoppedTimerLeavesItStopped) {
    Scheduler scheduler{{"timer"}};
    Timer timer(scheduler, "timer", 100, false);
    TickLog log(scheduler, timer);
    timer.set_interval(40);
    scheduler.advance_to(kSecondUs);
    EXPECT_TRUE(log.at_us.empty());
    timer.set_enabled(true);
    scheduler.advance_to(kSecondUs + 40'000);
    EXPECT_EQ(log.at_us, (std::vector<Microseconds>{kSecondUs + 40'000}));
}

// The landing marker's blink shortens its own interval at every tick: each
// new interval is the delay to the very next tick.
TEST(Scheduler, IntervalWrittenInsideItsOwnTickSetsTheDelayToTheNextTick) {
    Scheduler scheduler{{"timer"}};
    Timer timer(scheduler, "timer", 1000, true);
    std::vector<Microseconds> at_us;
    int next_interval_ms = 1000;
    timer.on_tick = [&] {
        at_us.push_back(scheduler.now_us());
        next_interval_ms -= 250;
        if (next_interval_ms > 0) {
            timer.set_interval(next_interval_ms);
        } else {
            timer.set_enabled(false);
        }
    };
    scheduler.advance_to(2'600'000);
    EXPECT_EQ(at_us, (std::vector<Microseconds>{1'000'000, 1'750'000, 2'250'000, 2'500'000}));
}

TEST(Scheduler, TimerDisablingItselfInItsTickFiresOnce) {
    Scheduler scheduler{{"timer"}};
    Timer timer(scheduler, "timer", 400, true);
    int ticks = 0;
    timer.on_tick = [&] {
        ++ticks;
        timer.set_enabled(false);
    };
    scheduler.advance_to(5 * kSecondUs);
    EXPECT_EQ(ticks, 1);
}

// Timers due together fire in the order the scheduler was given, whatever
// order they were created or enabled in.
TEST(Scheduler, TimersDueAtTheSameInstantFireInTheGivenOrder) {
    Scheduler scheduler{{"second", "first", "third"}};
    Timer first(scheduler, "first", 50, false);
    Timer second(scheduler, "second", 200, true);
    Timer third(scheduler, "third", 100, true);
    std::vector<std::string> order;
    first.on_tick = [&] { order.push_back("first@" + std::to_string(scheduler.now_us())); };
    second.on_tick = [&] { order.push_back("second@" + std::to_string(scheduler.now_us())); };
    third.on_tick = [&] { order.push_back("third@" + std::to_string(scheduler.now_us())); };
    // Enabled last: due at 200 ms with the others.
    scheduler.advance_to(150'000);
    first.set_enabled(true);
    scheduler.advance_to(200'000);
    EXPECT_EQ(order, (std::vector<std::string>{"third@100000", "second@200000", "first@200000",
                                               "third@200000"}));
}

// A timer with no place in the order, or with the name of another, would
// fire at a shared instant in some order nobody chose: it is refused.
TEST(Scheduler, RefusesATimerMissingFromTheOrderOrNamedTwice) {
    Scheduler scheduler{{"listed"}};
    EXPECT_THROW(Timer(scheduler, "unlisted", 100, true), std::logic_error);
    Timer listed(scheduler, "listed", 100, true);
    EXPECT_THROW(Timer(scheduler, "listed", 100, true), std::logic_error);
    EXPECT_EQ(scheduler.timers(), (std::vector<Timer*>{&listed}));
}

TEST(Scheduler, TimerStoppedByAnEarlierHandlerAtTheSameInstantDoesNotFire) {
    Scheduler scheduler{{"stopper", "stopped"}};
    Timer stopper(scheduler, "stopper", 100, true);
    Timer stopped(scheduler, "stopped", 100, true);
    int stopped_ticks = 0;
    stopper.on_tick = [&] { stopped.set_enabled(false); };
    stopped.on_tick = [&] { ++stopped_ticks; };
    scheduler.advance_to(kSecondUs);
    EXPECT_EQ(stopped_ticks, 0);
}

TEST(Scheduler, HandlersNeverNest) {
    Scheduler scheduler{{"outer", "other"}};
    Timer outer(scheduler, "outer", 100, true);
    Timer other(scheduler, "other", 1, true);
    int other_ticks = 0;
    bool nested_handler_ran = false;
    bool dispatching_inside = false;
    other.on_tick = [&] { ++other_ticks; };
    outer.on_tick = [&] {
        dispatching_inside = scheduler.dispatching();
        scheduler.dispatch([&] { nested_handler_ran = true; });
        const int before = other_ticks;
        scheduler.fire_due(scheduler.now_us() + 10 * kSecondUs);
        scheduler.advance_to(scheduler.now_us() + 10 * kSecondUs);
        EXPECT_EQ(other_ticks, before);
        outer.set_enabled(false);
    };
    scheduler.advance_to(100'000);

    EXPECT_TRUE(dispatching_inside);
    EXPECT_FALSE(nested_handler_ran);
    EXPECT_FALSE(scheduler.dispatching());
}

// A window dragged for seconds must not be followed by a burst of the ticks
// it missed: every late timer fires once and starts afresh from now.
TEST(Scheduler, AfterAStallEachTimerFiresOnceAndIsRescheduledFromNow) {
    Scheduler scheduler{{"frame", "particles", "caption"}};
    Timer frame(scheduler, "frame", 1, true);
    Timer particles(scheduler, "particles", 40, true);
    Timer caption(scheduler, "caption", 500, true);
    std::vector<std::string> order;
    frame.on_tick = [&] { order.push_back("frame"); };
    particles.on_tick = [&] { order.push_back("particles"); };
    caption.on_tick = [&] { order.push_back("caption"); };

    constexpr Microseconds kWake = 10 * kSecondUs + 123;
    scheduler.fire_due(kWake);
    EXPECT_EQ(order, (std::vector<std::string>{"frame", "particles", "caption"}));
    EXPECT_EQ(scheduler.now_us(), kWake);
    EXPECT_EQ(frame.due_us(), 10 * kSecondUs + kShortestPeriodUs) << "back on the clock's tick";
    EXPECT_EQ(particles.due_us(), kWake + 40'000);
    EXPECT_EQ(caption.due_us(), kWake + 500'000);

    order.clear();
    scheduler.fire_due(kWake);
    EXPECT_TRUE(order.empty());
}

// A real clock wakes for a 40 ms timer at the frame tick that follows it,
// if that comes within a tick, and the timer keeps its 40 ms phase.
TEST(Scheduler, ARealClockServesATimerWithTheClockTickJustAfterIt) {
    Scheduler scheduler{{"frame", "particles"}};
    Timer frame(scheduler, "frame", 1, true);
    Timer particles(scheduler, "particles", 40, true);
    std::vector<Microseconds> particle_ticks;
    particles.on_tick = [&] { particle_ticks.push_back(particles.due_us()); };

    std::vector<Microseconds> wakes;
    for (int k = 0; k < 12; ++k) {
        wakes.push_back(scheduler.next_wake_us());
        scheduler.fire_due(wakes.back());
    }

    for (const Microseconds wake : wakes) {
        EXPECT_EQ(wake % kShortestPeriodUs, 0) << wake << " us is not a clock tick";
    }
    EXPECT_EQ(wakes.back(), 12 * kShortestPeriodUs) << "one wake-up per tick, none of its own";
    EXPECT_EQ(particle_ticks, (std::vector<Microseconds>{40'000, 80'000, 120'000, 160'000}))
        << "each 40 ms tick ran at the clock tick after it";
    EXPECT_EQ(particles.due_us(), 200'000) << "phase kept";

    frame.set_enabled(false);
    EXPECT_EQ(scheduler.next_wake_us(), 200'000) << "without the frame tick it wakes on time";
    particles.set_enabled(false);
    EXPECT_EQ(scheduler.next_wake_us(), -1);
}

// A real clock always wakes a little late. A tick less than a period late
// happens, for its handler, at its due instant, and keeps the timer's phase,
// so the frame rate does not sag below 64.
TEST(Scheduler, ATickLateByLessThanAPeriodHappensAtItsDueInstant) {
    Scheduler scheduler{{"timer"}};
    Timer timer(scheduler, "timer", 100, true);
    TickLog log(scheduler, timer);
    scheduler.fire_due(130'000);
    EXPECT_EQ(log.at_us, (std::vector<Microseconds>{100'000}));
    EXPECT_EQ(timer.due_us(), 200'000);
    EXPECT_EQ(scheduler.now_us(), 130'000) << "after the wake-up the clock reads the wake";
}

// Served exactly a period late, the tick that was due at the wake-up is a
// missed one, not a second tick to run at once.
TEST(Scheduler, ATickExactlyAPeriodLateFiresOnceAtTheWake) {
    Scheduler scheduler{{"timer"}};
    Timer timer(scheduler, "timer", 100, true);
    TickLog log(scheduler, timer);
    scheduler.fire_due(200'000);
    scheduler.fire_due(200'000);
    EXPECT_EQ(log.at_us, (std::vector<Microseconds>{200'000}));
    EXPECT_EQ(timer.due_us(), 300'000);
}

// One wake-up serves the timers in the order their ticks were due, whatever
// order they were made in; the given order only breaks a tie.
TEST(Scheduler, OneWakeUpServesTimersInTheOrderOfTheirDueInstants) {
    Scheduler scheduler{{"late", "early", "tied"}};
    Timer late(scheduler, "late", 30, true);
    Timer early(scheduler, "early", 20, true);
    Timer tied(scheduler, "tied", 30, true);
    std::vector<std::string> order;
    for (Timer* timer : {&late, &early, &tied}) {
        timer->on_tick = [&order, &scheduler, timer] {
            order.push_back(timer->name() + "@" + std::to_string(scheduler.now_us()));
        };
    }
    scheduler.fire_due(35'000);
    EXPECT_EQ(order, (std::vector<std::string>{"early@20000", "late@30000", "tied@30000"}));
}

// Countdowns restarted in a late tick count from its due instant: the tick
// after a rewritten interval, and a timer the handler enables, come when a
// wake-up at every due instant would have them.
TEST(Scheduler, ACountdownRestartedInALateTickCountsFromItsDueInstant) {
    Scheduler scheduler{{"blink", "started"}};
    Timer blink(scheduler, "blink", 1000, true);
    Timer started(scheduler, "started", 300, false);
    TickLog started_log(scheduler, started);
    blink.on_tick = [&] {
        blink.set_interval(500);
        started.set_enabled(true);
    };
    scheduler.fire_due(1'010'000);
    EXPECT_EQ(blink.due_us(), 1'500'000);
    EXPECT_EQ(started.due_us(), 1'300'000);

    scheduler.fire_due(1'310'000);
    EXPECT_EQ(started_log.at_us, (std::vector<Microseconds>{1'300'000}));
}

// A timer that a handler enables comes due within the same wake-up: it fires
// there, in its place among the others still due.
TEST(Scheduler, ATimerEnabledEarlierInAWakeUpFiresInItWhenItComesDue) {
    Scheduler scheduler{{"starter", "started", "last"}};
    Timer starter(scheduler, "starter", 100, true);
    Timer started(scheduler, "started", 16, false);
    Timer last(scheduler, "last", 120, true);
    std::vector<std::string> order;
    starter.on_tick = [&] {
        order.push_back("starter@" + std::to_string(scheduler.now_us()));
        started.set_enabled(true);
    };
    started.on_tick = [&] {
        order.push_back("started@" + std::to_string(scheduler.now_us()));
        started.set_enabled(false);
    };
    last.on_tick = [&] { order.push_back("last@" + std::to_string(scheduler.now_us())); };
    scheduler.fire_due(125'000);
    EXPECT_EQ(order, (std::vector<std::string>{"starter@100000", "started@116000", "last@120000"}));
}

// The virtual clock may be moved from inside a handler (a test's message
// box hook, say): the ticks due meanwhile wait for the handler to end and
// then fire once each, as after a stall.
TEST(Scheduler, ClockMovedInsideAHandlerFiresTheLateTicksOnceAfterIt) {
    Scheduler scheduler{{"timer"}};
    Timer timer(scheduler, "timer", 100, true);
    TickLog log(scheduler, timer);
    scheduler.dispatch([&] { scheduler.advance_to(1'050'000); });
    EXPECT_TRUE(log.at_us.empty());
    EXPECT_EQ(scheduler.now_us(), 1'050'000);

    scheduler.advance_to(1'200'000);
    EXPECT_EQ(log.at_us, (std::vector<Microseconds>{1'050'000, 1'150'000}));
}

} // namespace
