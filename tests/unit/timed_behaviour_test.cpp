#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/form.h"
#include "tests/unit/test_game.h"
#include "tests/unit/world_setup.h"

namespace {

using platform::kShortestPeriodUs;
using platform::Microseconds;
using platform::WakePolicy;

constexpr Microseconds kMs = 1000;

// Play starts a little after the window opens and the player's key comes
// between two clock ticks, so that the timers started by it are not all in
// step with the clock's tick.
constexpr Microseconds kPlayStartsUs = 5 * kMs;
constexpr Microseconds kKeyAtUs = 1003 * kMs;

platform::Timer& timer_named(game::Form1& form, const std::string& name) {
    for (platform::Timer* timer : form.scheduler().timers()) {
        if (timer->name() == name) {
            return *timer;
        }
    }
    throw std::invalid_argument("no timer named " + name);
}

void play_until_the_key(test::TestGame& game) {
    game.driver->advance_us(kPlayStartsUs);
    game.start_play();
    test::calm_rocks(*game.form);
    game.driver->advance_us(kKeyAtUs - game.driver->now_us());
}

struct TimedCase {
    const char* name;
    // The timer whose ticks carry the behaviour.
    const char* timer;
    // Brings the game to the moment the behaviour starts.
    std::function<void(test::TestGame&)> set_up;
    // Whether a tick about to run shows the behaviour (most always do).
    std::function<bool(const game::Form1&)> shows;
    Microseconds watch_us;
    // The game's figures on a clock that wakes at every due instant.
    std::size_t ticks;
    Microseconds first_us; // after the start of the behaviour
    Microseconds first_to_last_us;
    // The longest gap between two ticks either clock may show.
    Microseconds longest_gap_us;
};

bool always(const game::Form1& /*form*/) {
    return true;
}

const TimedCase kTimedCases[] = {
    // The fire gate reopens 400 ms after a shot; the fire timer takes the
    // shot at its next clock tick, at most one tick later.
    {"HeldFireKey", "actual_fire_timer",
     [](test::TestGame& game) {
         play_until_the_key(game);
         game.driver->key_down(platform::key::kSpace);
     },
     [](const game::Form1& form) { return form.world().can_fire != world::kFalse; }, 10'000 * kMs,
     25, 12'625, 24 * 406'250, 400 * kMs + kShortestPeriodUs},
    // 41 toggles: after a second, then ever 25 ms sooner, down to 25 ms.
    {"HyperspaceMarkerBlink", "Flash_hyper_indicator",
     [](test::TestGame& game) {
         play_until_the_key(game);
         game.form->world().hyper_charge = controls::Hyperspace::kJumpCost;
         game.driver->key_down(platform::key::kEnter);
     },
     always, 23'000 * kMs, 41, 1000 * kMs, 20'500 * kMs, 1000 * kMs + kShortestPeriodUs},
    // Every second from the start of play, so 2 ms after the key's moment.
    {"HyperspaceRecharge", "Hyperspace_recharge", play_until_the_key, always, 10'000 * kMs, 10,
     2 * kMs, 9000 * kMs, 1000 * kMs + kShortestPeriodUs},
    // The fastest setting turns on every clock tick: 64 steps a second.
    {"Turning", "left_timer",
     [](test::TestGame& game) {
         play_until_the_key(game);
         game.driver->key_down(platform::key::kLeft);
     },
     always, 1000 * kMs, 64, 12'625, 63 * kShortestPeriodUs, kShortestPeriodUs},
    {"Thrust", "Forward_timer",
     [](test::TestGame& game) {
         play_until_the_key(game);
         game.driver->key_down(platform::key::kUp);
     },
     always, 1020 * kMs, 20, 50 * kMs, 950 * kMs, 50 * kMs + kShortestPeriodUs},
    // Every 40 ms from the window's opening: 1040 ms is the first after 1003.
    {"ParticleDrawing", "draw_particles_timer",
     [](test::TestGame& game) {
         play_until_the_key(game);
         test::add_particle(*game.form, 1000, 1000);
     },
     [](const game::Form1& form) { return form.world().particle_count != 0; }, 1020 * kMs, 25,
     37 * kMs, 960 * kMs, 40 * kMs + kShortestPeriodUs},
    // A one-shot: the title banner goes 2.5 s after the window opens.
    {"StartBanner", "copyright1", [](test::TestGame& /*game*/) {}, always, 5000 * kMs, 1,
     2500 * kMs, 0, 0},
};

struct TimedRun {
    TimedCase behaviour;
    WakePolicy policy;
};

void PrintTo(const TimedRun& run, std::ostream* out) {
    *out << run.behaviour.name
         << (run.policy == WakePolicy::every_due_instant ? " on time" : " like the real clock");
}

std::vector<TimedRun> every_behaviour_on_both_clocks() {
    std::vector<TimedRun> runs;
    for (const TimedCase& behaviour : kTimedCases) {
        for (const WakePolicy policy :
             {WakePolicy::every_due_instant, WakePolicy::like_real_clock}) {
            runs.push_back({behaviour, policy});
        }
    }
    return runs;
}

// The virtual clock is moved one wake-up at a time, so that each tick is
// seen at the moment its handler really ran, late or not.
std::vector<Microseconds> watch_ticks(test::TestGame& game, const TimedRun& run) {
    platform::Scheduler& scheduler = game.form->scheduler();
    platform::Timer& timer = timer_named(*game.form, run.behaviour.timer);
    bool shown = false;
    timer.on_tick = [&shown, &form = *game.form, shows = run.behaviour.shows,
                     tick = timer.on_tick] {
        shown = shown || shows(form);
        tick();
    };

    std::vector<Microseconds> ticks;
    const Microseconds start = scheduler.now_us();
    const Microseconds end = start + run.behaviour.watch_us;
    while (scheduler.now_us() < end) {
        const Microseconds wake = run.policy == WakePolicy::every_due_instant
                                      ? scheduler.next_due_us()
                                      : scheduler.next_wake_us();
        const Microseconds target = wake < 0 ? end : std::min(wake, end);
        game.driver->advance_us(target - scheduler.now_us());
        if (shown) {
            ticks.push_back(scheduler.now_us() - start);
            shown = false;
        }
    }
    return ticks;
}

class TimedBehaviour : public testing::TestWithParam<TimedRun> {};

// The real clock may serve a tick up to a clock tick late, never early, and
// never changes what the game does: the same number of ticks, at the same
// figures, give or take that lateness.
TEST_P(TimedBehaviour, KeepsTheGamesFiguresOnEitherClock) {
    const TimedRun& run = GetParam();
    const TimedCase& behaviour = run.behaviour;
    test::TestGame game(test::kShipOutline, test::kRockOutline, 1, run.policy);
    behaviour.set_up(game);
    const std::vector<Microseconds> ticks = watch_ticks(game, run);

    const Microseconds late =
        run.policy == WakePolicy::every_due_instant ? 0 : kShortestPeriodUs - 1;
    ASSERT_EQ(ticks.size(), behaviour.ticks) << "the long-run rate";
    EXPECT_GE(ticks.front(), behaviour.first_us);
    EXPECT_LE(ticks.front(), behaviour.first_us + late);
    EXPECT_GE(ticks.back() - ticks.front(), behaviour.first_to_last_us - late);
    EXPECT_LE(ticks.back() - ticks.front(), behaviour.first_to_last_us + late);
    for (std::size_t k = 1; k < ticks.size(); ++k) {
        EXPECT_LE(ticks[k] - ticks[k - 1], behaviour.longest_gap_us)
            << "between ticks " << k - 1 << " and " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Game, TimedBehaviour, testing::ValuesIn(every_behaviour_on_both_clocks()),
                         [](const testing::TestParamInfo<TimedRun>& info) {
                             return std::string(info.param.behaviour.name) +
                                    (info.param.policy == WakePolicy::every_due_instant
                                         ? "_OnTime"
                                         : "_LikeTheRealClock");
                         });

// The real window serves every tick already due before it hands the form an
// event, though its clock would have woken for them a little later.
TEST(TimedBehaviour, AnEventComesAfterEveryTickDueBeforeIt) {
    test::TestGame game(test::kShipOutline, test::kRockOutline, 1, WakePolicy::like_real_clock);
    game.start_play();
    platform::Timer& drawing = game.form->draw_particles_timer();
    std::vector<Microseconds> ticks;
    drawing.on_tick = [&ticks, &game] { ticks.push_back(game.form->scheduler().now_us()); };
    // Due at 1040 ms; the clock would serve it with the tick at 1046.875 ms.
    game.driver->advance_us(1041 * kMs);
    ASSERT_EQ(ticks.size(), 25u);
    EXPECT_EQ(ticks.back(), 1000 * kMs);

    game.driver->key_down(platform::key::kLeft);
    ASSERT_EQ(ticks.size(), 26u);
    EXPECT_EQ(ticks.back(), 1040 * kMs);
}

} // namespace
