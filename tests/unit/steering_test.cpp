/*
 * Runs whole games on the headless driver's virtual clock to check how the arrow keys turn and
 * accelerate the craft. A typical test builds a fresh TestGame, holds a key, advances time by an
 * exact amount and compares heading or speed with a step count. A held key keeps a steering timer
 * running, and a timer step changes the heading by five degrees or each speed component by at most
 * one. Elapsed time divided by the timer's period therefore gives the expected figures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/form.h"
#include "tests/unit/test_game.h"
#include "tests/unit/world_setup.h"

namespace {

using namespace platform::key;

// One clock tick in microseconds, 1/64 of a second. A turn timer set to 1 ms still steps once per
// tick, so a second gives 64 steps, not 1000.
constexpr platform::Microseconds kTick = 15625;

// Heading reduced to 0..360, for comparing headings the frame tick may
// already have brought back into range.
float heading(float angle) {
    // fmod keeps the sign of its first argument: -50 stays -50 here and becomes 310 on return,
    // while 590 becomes 230.
    const float reduced = std::fmod(angle, 360.0f);
    return reduced < 0 ? reduced + 360.0f : reduced;
}

TEST(Thrust, UpArrowAtTwoSeventyLowersVyEveryFiftyMilliseconds) {
    test::TestGame game;
    game.driver->key_down(kUp);
    for (int step = 1; step <= 20; ++step) {
        // Looking at 49 ms and again at 50 pins the step to its millisecond: in round 3, vy is
        // still -2 at 149 ms and becomes -3 at 150.
        game.driver->advance_ms(49);
        ASSERT_EQ(game.craft().vy, 1 - step);
        game.driver->advance_ms(1);
        ASSERT_EQ(game.craft().vy, -step);
        ASSERT_EQ(game.craft().vx, 0);
    }
    game.driver->key_up(kUp);
    // Ten more periods with the key up; a timer left running would take vy to -30.
    game.driver->advance_ms(500);
    EXPECT_EQ(game.craft().vy, -20);
}

struct ThrustCase {
    float angle;
    int key;
    int dvx;
    int dvy;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of
// ThrustCase.
void PrintTo(const ThrustCase& c, std::ostream* out) {
    *out << "key " << c.key << " at " << c.angle << " degrees";
}

class ThrustDirection : public ::testing::TestWithParam<ThrustCase> {};

TEST_P(ThrustDirection, EachTickMovesEachComponentByAtMostOne) {
    test::TestGame game;
    game.craft().angle = GetParam().angle;
    game.driver->key_down(GetParam().key);
    // 200 ms holds four 50 ms steps, so Up at 315 degrees gives vx 4 and vy -4.
    game.driver->advance_ms(200);
    EXPECT_EQ(game.craft().vx, 4 * GetParam().dvx);
    EXPECT_EQ(game.craft().vy, 4 * GetParam().dvy);
}

// At 350 degrees the vertical part is too small to count and only vx changes, while at 315 both
// axes get a full unit. Down is the exact opposite of Up at the same heading.
INSTANTIATE_TEST_SUITE_P(Headings, ThrustDirection,
                         ::testing::Values(ThrustCase{270, kUp, 0, -1}, ThrustCase{315, kUp, 1, -1},
                                           ThrustCase{350, kUp, 1, 0}, ThrustCase{0, kUp, 1, 0},
                                           ThrustCase{90, kUp, 0, 1}, ThrustCase{135, kUp, -1, 1},
                                           ThrustCase{180, kUp, -1, 0},
                                           ThrustCase{270, kDown, 0, 1},
                                           ThrustCase{315, kDown, -1, 1},
                                           ThrustCase{350, kDown, -1, 0},
                                           ThrustCase{90, kDown, 0, -1}));

TEST(Turning, LeftHeldForASecondOfPlayTurnsFiveDegreesOnEachOfSixtyFourTicks) {
    test::TestGame game;
    game.start_play();
    test::calm_rocks(*game.form);
    game.driver->key_down(kLeft);
    for (int tick = 1; tick <= 64; ++tick) {
        game.driver->advance_us(kTick);
        // Both sides are reduced because the heading passes zero on the way: after tick 55 it is
        // 270 - 275 = -5, which equals 355.
        ASSERT_FLOAT_EQ(heading(game.craft().angle), heading(270.0f - 5.0f * tick))
            << "tick " << tick;
    }
    game.driver->key_up(kLeft);
    game.driver->advance_ms(500);
    EXPECT_FLOAT_EQ(heading(game.craft().angle), 310.0f);
}

class BothTurnKeys : public ::testing::TestWithParam<int> {};

TEST_P(BothTurnKeys, HeldTogetherOnlyWobbleByOneStep) {
    test::TestGame game;
    game.driver->key_down(kLeft);
    // Each delay is shorter than the 15.625 ms tick, so Left has not stepped yet when Right goes
    // down. From then on the two timers must cancel out, 270 to 265 and back.
    game.driver->advance_ms(GetParam());
    game.driver->key_down(kRight);
    for (int ms = 0; ms < 1000; ++ms) {
        game.driver->advance_ms(1);
        const float angle = game.craft().angle;
        ASSERT_TRUE(angle == 270.0f || angle == 265.0f) << angle << " at " << ms << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(RightArrowDelayMs, BothTurnKeys, ::testing::Values(0, 5, 15));

TEST(Turning, KeyUpForAStoppedTimerChangesNothing) {
    test::TestGame game;
    controls::Steering& steering = game.form->steering();
    game.driver->key_down(kLeft);
    // These three keys were never pressed. Releasing them must not stop the left timer, which the
    // step to 265 below confirms.
    game.driver->key_up(kRight);
    game.driver->key_up(kUp);
    game.driver->key_up(kDown);
    EXPECT_TRUE(steering.left_timer.enabled());
    EXPECT_FALSE(steering.right_timer.enabled());
    EXPECT_FALSE(steering.Forward_timer.enabled());
    EXPECT_FALSE(steering.back_timer.enabled());
    game.driver->advance_us(kTick);
    EXPECT_FLOAT_EQ(game.craft().angle, 265.0f);
    EXPECT_EQ(game.craft().vx, 0);
    EXPECT_EQ(game.craft().vy, 0);
}

// Opens the settings frame and moves the slider there.
void move_turn_slider(test::TestGame& game, int value) {
    screens::OptionsMenu& options = game.form->options();
    game.driver->press(kEscape);
    game.driver->click(options.Command1);
    // Has to go through the driver: assigning Value directly leaves the timer intervals as they
    // were, as the last TurnSensitivity test shows.
    game.driver->move_slider(options.Turn_sensitivity, value);
    game.driver->press(kEscape);
}

struct SliderCase {
    const char* name;
    int value;
    int interval_ms;
    // Whole steps within 1000 ms: an interval of 41 ms fits 24 times (984 ms), while 1 ms is held
    // to the 64 clock ticks.
    int steps_in_a_second;
};

void PrintTo(const SliderCase& c, std::ostream* out) {
    *out << c.name;
}

class TurnSensitivity : public ::testing::TestWithParam<SliderCase> {};

// With a maximum of 100, position 60 gives 100 - 60 + 1 = 41 ms. A value of 250 counts as 100 and
// gives 1 ms.
TEST_P(TurnSensitivity, SetsBothTurnIntervalsToMaxMinusValuePlusOne) {
    test::TestGame game;
    move_turn_slider(game, GetParam().value);
    controls::Steering& steering = game.form->steering();
    EXPECT_EQ(steering.left_timer.interval(), GetParam().interval_ms);
    EXPECT_EQ(steering.right_timer.interval(), GetParam().interval_ms);

    game.driver->key_down(kRight);
    game.driver->advance_ms(1000);
    // The heading is compared unreduced here: 64 steps from 270 make 590.
    EXPECT_FLOAT_EQ(game.craft().angle, 270.0f + 5.0f * GetParam().steps_in_a_second);
}

// A value from outside the slider's range, as a demo may hand it, is taken
// as the nearest end.
INSTANTIATE_TEST_SUITE_P(Positions, TurnSensitivity,
                         ::testing::Values(SliderCase{"Max", 100, 1, 64},
                                           SliderCase{"Middle", 60, 41, 24},
                                           SliderCase{"Min", 1, 100, 10},
                                           SliderCase{"AboveMax", 250, 1, 64},
                                           SliderCase{"BelowMin", -7, 100, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TurnSensitivity, UntilTheSliderMovesBothTurnTimersTickAtOneMillisecond) {
    test::TestGame game;
    // Moved by the driver, the slider at 30 would give 71 ms; a plain assignment leaves both
    // timers at 1.
    game.form->options().Turn_sensitivity.Value = 30;
    EXPECT_EQ(game.form->steering().left_timer.interval(), 1);
    EXPECT_EQ(game.form->steering().right_timer.interval(), 1);
    game.driver->key_down(kLeft);
    game.driver->advance_ms(1000);
    EXPECT_FLOAT_EQ(game.craft().angle, 270.0f - 64 * 5.0f);
}

struct GameOverCase {
    const char* name;
    int key;
    // A pointer to member, so that one test body can check whichever timer the case names.
    platform::Timer controls::Steering::*timer;
    // Long enough for exactly one step: 16 ms covers one 15.625 ms tick for the turns, and 50 ms
    // is the thrust period.
    int period_ms;
    float angle;
    // What one step of the timer does to the craft.
    float turn;
    int dvx;
};

void PrintTo(const GameOverCase& c, std::ostream* out) {
    *out << c.name;
}

class SteeringAfterGameOver : public ::testing::TestWithParam<GameOverCase> {};

TEST_P(SteeringAfterGameOver, TimerAppliesOneMoreStepThenStops) {
    const GameOverCase& c = GetParam();
    test::TestGame game;
    game.craft().angle = c.angle;
    platform::Timer& timer = game.form->steering().*c.timer;
    const auto expect_steps = [&](int n) {
        EXPECT_FLOAT_EQ(game.craft().angle, c.angle + c.turn * static_cast<float>(n));
        EXPECT_EQ(game.craft().vx, c.dvx * n);
    };

    game.driver->key_down(c.key);
    game.driver->advance_ms(c.period_ms);
    expect_steps(1);

    game.form->end_game();
    // The key is still down when the game ends. The next tick applies its step and leaves the
    // timer off, so the ten further periods add nothing.
    game.driver->advance_ms(c.period_ms);
    expect_steps(2);
    EXPECT_FALSE(timer.enabled());
    game.driver->advance_ms(10 * c.period_ms);
    expect_steps(2);

    // Pressed again after the game, it runs until its next tick.
    game.driver->key_down(c.key);
    // key_down enables the timer even after the game and with no key_up in between, which allows a
    // third and last step.
    EXPECT_TRUE(timer.enabled());
    game.driver->advance_ms(10 * c.period_ms);
    expect_steps(3);
    EXPECT_FALSE(timer.enabled());
}

// The thrust cases use heading 0, so that the whole step falls on vx, the one speed component
// expect_steps checks.
INSTANTIATE_TEST_SUITE_P(
    Timers, SteeringAfterGameOver,
    ::testing::Values(GameOverCase{"Left", kLeft, &controls::Steering::left_timer, 16, 270, -5, 0},
                      GameOverCase{"Right", kRight, &controls::Steering::right_timer, 16, 270, 5,
                                   0},
                      GameOverCase{"Forward", kUp, &controls::Steering::Forward_timer, 50, 0, 0, 1},
                      GameOverCase{"Back", kDown, &controls::Steering::back_timer, 50, 0, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Steering, ArrowKeysDuringNameEntryTurnAndAccelerateBeforePlay) {
    test::TestGame game;
    test::calm_rocks(*game.form);
    const std::int16_t x = game.craft().x;
    const std::int16_t y = game.craft().y;
    ASSERT_TRUE(game.form->start_screen().Name_frame.Visible);

    game.driver->key_down(kUp);
    game.driver->advance_ms(200);
    game.driver->key_up(kUp);
    game.driver->key_down(kLeft);
    // Thrust came first, at heading 270, so the speed is purely vertical; these two ticks then
    // turn the craft to 260 without changing it.
    game.driver->advance_us(2 * kTick);
    game.driver->key_up(kLeft);

    EXPECT_EQ(game.craft().vy, -4);
    EXPECT_FLOAT_EQ(game.craft().angle, 260.0f);
    EXPECT_EQ(game.craft().x, x) << "nothing moves before play";
    EXPECT_EQ(game.craft().y, y);

    game.driver->click(game.form->start_screen().Command5);
    game.driver->advance_us(kTick);
    // Speed gathered during name entry is kept: the first frame of play moves the craft by the
    // full vy of -4.
    EXPECT_EQ(game.craft().y, y - 4);
}

struct SaturationCase {
    const char* name;
    float angle;
    int key;
    // Selects vx when true and vy when false, for both the starting value and the check.
    bool along_x;
    std::int16_t start;
    std::int16_t end;
};

void PrintTo(const SaturationCase& c, std::ostream* out) {
    *out << c.name;
}

class EndlessThrust : public ::testing::TestWithParam<SaturationCase> {};

TEST_P(EndlessThrust, StopsAtTheEndOfTheSixteenBitRange) {
    const SaturationCase& c = GetParam();
    test::TestGame game;
    game.craft().angle = c.angle;
    (c.along_x ? game.craft().vx : game.craft().vy) = c.start;
    game.driver->key_down(c.key);
    // Forty steps would take 32760 to 32800, past what 16 bits hold; the speed must stop at 32767
    // after seven.
    game.driver->advance_ms(2000);
    EXPECT_EQ(c.along_x ? game.craft().vx : game.craft().vy, c.end);
}

// The lower end is -32767, one above the lowest 16-bit value, so both directions stop at the same
// size.
INSTANTIATE_TEST_SUITE_P(
    Directions, EndlessThrust,
    ::testing::Values(SaturationCase{"Up", 270, kUp, false, -32760, -32767},
                      SaturationCase{"Down", 90, kUp, false, 32760, 32767},
                      SaturationCase{"ReverseRight", 180, kDown, true, 32760, 32767},
                      SaturationCase{"ReverseLeft", 0, kDown, true, -32760, -32767}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
