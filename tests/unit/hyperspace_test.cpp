/*
 * Drives the hyperspace jump with key presses and a clock stepped by hand, then reads the charge,
 * the craft, the landing marker and the charge bar. A jump costs 250, and during play a recharge
 * tick adds 10 each second up to 6000. Tests of the jump and marker set the charge themselves and
 * need no started play, while tests of recharging start it first. Because time moves just when a
 * test advances it, moments can be checked to the millisecond.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/form.h"
#include "tests/unit/test_game.h"
#include "tests/unit/world_setup.h"

namespace {

using platform::key::kEnter;
using platform::key::kP;

class Hyperspace : public ::testing::Test {
protected:
    controls::Hyperspace& hyper() { return game.form->hyperspace(); }
    world::World& world() { return game.form->world(); }
    // Side 0 speaks for the marker, and the other three are expected to agree with it. The check
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    bool marker_shown() {
        const bool shown = hyper().target(0).Visible;
        for (int side = 1; side < 4; ++side) {
            EXPECT_EQ(hyper().target(side).Visible, shown) << "side " << side;
        }
        return shown;
    }
    // True when all four lines show, so false means that at least one is hidden.
    bool bar_shown() {
        return hyper().hypbar_left.Visible && hyper().hypbar_right.Visible &&
               hyper().Hypbar_top.Visible && hyper().hypbar_bottom.Visible;
    }
    void hide_bar() {
        for (platform::Line* line : {&hyper().hypbar_left, &hyper().hypbar_right,
                                     &hyper().Hypbar_top, &hyper().hypbar_bottom}) {
            line->Visible = false;
        }
    }
    // For tests that let play run for seconds: a rock meeting the craft would put it back in the
    // centre and cost a life, upsetting the positions compared.
    void start_calm_play() {
        game.start_play();
        test::calm_rocks(*game.form);
    }

    test::TestGame game;
};

TEST_F(Hyperspace, EnterWithTooLittleChargeDoesNothing) {
    // One short of the cost of 250.
    world().hyper_charge = 249;
    // A copy, not a reference, or the craft would be compared with itself below.
    const world::Space_object before = game.craft();

    game.driver->press(kEnter);

    EXPECT_EQ(game.craft().x, before.x);
    EXPECT_EQ(game.craft().y, before.y);
    EXPECT_EQ(world().hyper_charge, 249);
    EXPECT_FALSE(marker_shown());
    EXPECT_FALSE(hyper().Flash_hyper_indicator.enabled());
}

TEST_F(Hyperspace, JumpLandsTenTwipsInsideTheOuterSizeAndEmptiesTheCharge) {
    const float w = game.form->Width();
    const float h = game.form->Height();
    game.craft().vx = 3;
    game.craft().vy = -7;
    game.craft().angle = 123;
    int beyond_client_area = 0;
    // The clock stands still throughout, so the speed set above moves nothing and each change of
    // place comes from a jump. Many jumps are needed for some to land in the narrow strip between
    // the client area and the outer size.
    for (int jump = 0; jump < 500; ++jump) {
        world().hyper_charge = 250;
        game.driver->press(kEnter);
        const world::Space_object& craft = game.craft();
        ASSERT_EQ(world().hyper_charge, 0);
        ASSERT_GE(craft.x, 10);
        ASSERT_LE(craft.x, w - 10);
        ASSERT_GE(craft.y, 10);
        ASSERT_LE(craft.y, h - 10);
        if (craft.x > game.form->client_width() || craft.y > game.form->client_height()) {
            ++beyond_client_area;
        }
    }
    EXPECT_GT(beyond_client_area, 0) << "the outer size, not the client area, bounds the jump";
    EXPECT_EQ(game.craft().vx, 3);
    EXPECT_EQ(game.craft().vy, -7);
    EXPECT_FLOAT_EQ(game.craft().angle, 123);
}

// The across draw comes before the down draw, each from its own range: a
// copy of the generator, drawing in that order, lands where the craft does.
TEST_F(Hyperspace, JumpDrawsTheAcrossPlaceFirstThenTheDownPlace) {
    const float w = game.form->Width();
    const float h = game.form->Height();
    for (int jump = 0; jump < 20; ++jump) {
        // Copied before the key press, so the twin starts from the state the jump is about to use
        // and leaves the world's generator untouched. Separate statements fix the order of the two
        // draws, which function arguments would not.
        maths::Random twin = world().random;
        const std::int16_t x = twin.random_int(10, w - 10);
        const std::int16_t y = twin.random_int(10, h - 10);
        world().hyper_charge = 250;

        game.driver->press(kEnter);

        ASSERT_EQ(game.craft().x, x) << "jump " << jump;
        ASSERT_EQ(game.craft().y, y) << "jump " << jump;
    }
}

TEST_F(Hyperspace, MarkerIsASquareWithGapsAroundTheLandingPoint) {
    world().hyper_charge = 250;
    game.driver->press(kEnter);
    const float x = game.craft().x;
    const float y = game.craft().y;
    // Left, right, bottom, top, as y grows downwards. The sides lie 350 from the centre but reach
    // just 300 along it, leaving 50 open at both ends of each. For a craft at (1000, 1000) the
    // left side runs from (650, 700) to (650, 1300). The horizontal sides go from right to left,
    // and the order of the ends is checked too.
    const std::vector<platform::Line> expected{
        {x - 350, y - 300, x - 350, y + 300, true},
        {x + 350, y - 300, x + 350, y + 300, true},
        {x + 300, y + 350, x - 300, y + 350, true},
        {x + 300, y - 350, x - 300, y - 350, true},
    };
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE("target(" + std::to_string(side) + ")");
        const platform::Line& line = hyper().target(side);
        const platform::Line& want = expected[static_cast<std::size_t>(side)];
        EXPECT_FLOAT_EQ(line.X1, want.X1);
        EXPECT_FLOAT_EQ(line.Y1, want.Y1);
        EXPECT_FLOAT_EQ(line.X2, want.X2);
        EXPECT_FLOAT_EQ(line.Y2, want.Y2);
        EXPECT_TRUE(line.Visible);
    }
    EXPECT_TRUE(hyper().Flash_hyper_indicator.enabled());
    EXPECT_EQ(world().hyper_flash_interval, 1000);
}

TEST_F(Hyperspace, FirstJumpIsAffordableAfterTwentyFiveRechargeTicks) {
    start_calm_play();
    // 24 ticks of 10 give 240, still below the cost; the 25th brings exactly 250, which is enough.
    game.driver->advance_ms(24000);
    const std::int16_t x = game.craft().x;
    const std::int16_t y = game.craft().y;
    game.driver->press(kEnter);
    EXPECT_EQ(world().hyper_charge, 240);
    EXPECT_EQ(game.craft().x, x);
    EXPECT_EQ(game.craft().y, y);

    game.driver->advance_ms(1000);
    ASSERT_EQ(world().hyper_charge, 250);
    game.driver->press(kEnter);
    EXPECT_EQ(world().hyper_charge, 0);
    // Either coordinate will do, since the two are drawn separately and one may come out
    // unchanged.
    EXPECT_TRUE(game.craft().x != x || game.craft().y != y);
    EXPECT_TRUE(marker_shown());
}

TEST_F(Hyperspace, BarStartsBlinkingAtTheTwentySixthTickAndStopsBelowTheCost) {
    start_calm_play();
    // The 25th tick still finds 240 and adds 10 afterwards, so blinking waits for the 26th, which
    // finds 250.
    game.driver->advance_ms(25000);
    EXPECT_EQ(world().hyper_charge, 250);
    EXPECT_FALSE(hyper().Flash_timer.enabled()) << "the test uses the charge before the tick";

    game.driver->advance_ms(1000);
    EXPECT_EQ(world().hyper_charge, 260);
    EXPECT_TRUE(hyper().Flash_timer.enabled());
    game.driver->advance_ms(300);
    EXPECT_FALSE(bar_shown());
    game.driver->advance_ms(300);
    EXPECT_TRUE(bar_shown());

    game.driver->press(kEnter);
    // This completes the second begun by the two 300 ms steps. The jump left 260 - 250 = 10, so
    // the 27th tick finds too little, stops the blinking and then adds 10 to make 20.
    game.driver->advance_ms(400);
    EXPECT_EQ(world().hyper_charge, 20);
    EXPECT_FALSE(hyper().Flash_timer.enabled());
}

TEST_F(Hyperspace, ChargeStopsAtSixThousandWithTheBarSixThousandWide) {
    start_calm_play();
    // Not a multiple of 10, so a plain addition would overshoot to 6005 and the limit has to cut
    // it back.
    world().hyper_charge = 5995;
    game.driver->advance_ms(1000);
    EXPECT_EQ(world().hyper_charge, 6000);
    game.driver->advance_ms(1000);
    EXPECT_EQ(world().hyper_charge, 6000);
    // The left edge at 2640 plus one twip for each unit of charge: 2640 + 6000 = 8640.
    EXPECT_FLOAT_EQ(hyper().hypbar_right.X1, 8640);
    EXPECT_FLOAT_EQ(hyper().Hypbar_top.X2, 8640);
    EXPECT_FLOAT_EQ(hyper().hypbar_bottom.X2, 8640);
}

struct BarLine {
    const char* name;
    float x1, y1, x2, y2;
};

// Rows are matched by position, so expected needs four in the order left, right, top, bottom. The
// name merely labels a failure.
void expect_bar(controls::Hyperspace& hyper, const std::vector<BarLine>& expected) {
    const std::vector<const platform::Line*> lines{&hyper.hypbar_left, &hyper.hypbar_right,
                                                   &hyper.Hypbar_top, &hyper.hypbar_bottom};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_FLOAT_EQ(lines[i]->X1, expected[i].x1);
        EXPECT_FLOAT_EQ(lines[i]->Y1, expected[i].y1);
        EXPECT_FLOAT_EQ(lines[i]->X2, expected[i].x2);
        EXPECT_FLOAT_EQ(lines[i]->Y2, expected[i].y2);
    }
}

TEST_F(Hyperspace, BarIsARectangleAsWideAsTheChargeFromTheFirstRechargeTick) {
    // Before the first tick the top and bottom lines are still short slanted strokes, 15 twips
    // each way. Nothing lays the bar out until a recharge tick does.
    expect_bar(hyper(), {{"left", 2640, 120, 2640, 360},
                         {"right", 2640, 120, 2640, 360},
                         {"top", 2640, 120, 2655, 135},
                         {"bottom", 2640, 360, 2655, 375}});
    start_calm_play();
    game.driver->advance_ms(999);
    EXPECT_FLOAT_EQ(hyper().Hypbar_top.X2, 2655);

    game.driver->advance_ms(1);
    // The bar is laid out from the charge after the tick's addition: 10 units put the right edge
    // at 2650, and both long lines are now level.
    expect_bar(hyper(), {{"left", 2640, 120, 2640, 360},
                         {"right", 2650, 120, 2650, 360},
                         {"top", 2640, 120, 2650, 120},
                         {"bottom", 2640, 360, 2650, 360}});
}

TEST_F(Hyperspace, WhilePausedTheChargeStandsStillButAJumpStillWorks) {
    start_calm_play();
    world().hyper_charge = 300;
    game.driver->press(kP);
    game.driver->advance_ms(5000);
    EXPECT_EQ(world().hyper_charge, 300);
    EXPECT_FLOAT_EQ(hyper().hypbar_right.X1, 2640) << "the bar has not been laid out yet";
    // 300 would be enough to blink, but the recharge tick makes that decision and it does not run
    // while paused.
    EXPECT_FALSE(hyper().Flash_timer.enabled());

    game.driver->press(kEnter);
    // A jump takes its cost from the charge and leaves the rest: 300 - 250 = 50.
    EXPECT_EQ(world().hyper_charge, 50);
    EXPECT_TRUE(marker_shown());
    game.driver->advance_ms(1000);
    EXPECT_FALSE(marker_shown()) << "the marker blink goes on while paused";
    EXPECT_EQ(world().hyper_charge, 50);
}

// The moments, in milliseconds after the jump, at which the marker toggled,
// watched for `milliseconds`.
std::vector<std::int64_t> marker_toggles(test::TestGame& game, int milliseconds) {
    // Times count from the call, so it has to follow the jump directly. Looking once a millisecond
    // misses no toggle, as the shortest interval is 25 ms.
    std::vector<std::int64_t> toggles;
    bool shown = game.form->hyperspace().target(0).Visible;
    for (int ms = 1; ms <= milliseconds; ++ms) {
        game.driver->advance_ms(1);
        if (game.form->hyperspace().target(0).Visible != shown) {
            shown = !shown;
            toggles.push_back(ms);
        }
    }
    return toggles;
}

TEST_F(Hyperspace, MarkerBlinksFortyOneTimesEverFasterThenGoesOut) {
    world().hyper_charge = 250;
    // Hidden first, so that bar_shown() at the end proves the bar was switched back on in the
    // meantime.
    hide_bar();
    game.driver->press(kEnter);

    const std::vector<std::int64_t> toggles = marker_toggles(game, 23000);

    // The first toggle comes after 1000 ms, then 40 more follow at gaps of 1000, 975 and so on
    // down to 25. Those gaps add up to 25 * (1 + ... + 40) = 20500, so the last toggle falls at
    // 21500, inside the 23000 watched. An odd number of toggles leaves a marker that began visible
    // hidden.
    std::vector<std::int64_t> expected{1000};
    for (int interval = 1000; interval >= 25; interval -= 25) {
        expected.push_back(expected.back() + interval);
    }
    EXPECT_EQ(toggles, expected);
    ASSERT_EQ(toggles.size(), 41u);
    EXPECT_EQ(toggles.back() - toggles.front(), 20500);
    EXPECT_FALSE(marker_shown());
    EXPECT_FALSE(hyper().Flash_hyper_indicator.enabled());
    EXPECT_EQ(world().hyper_flash_interval, 1000);
    EXPECT_TRUE(bar_shown());

    // The next jump starts from the interval the last blink left.
    world().hyper_charge = 250;
    game.driver->press(kEnter);
    EXPECT_TRUE(marker_shown());
    const std::vector<std::int64_t> next = marker_toggles(game, 2000);
    ASSERT_GE(next.size(), 2u);
    EXPECT_EQ(next[0], 25);
    // The second gap is 1000 again, the value hyper_flash_interval went back to when the last
    // blink ended.
    EXPECT_EQ(next[1], 1025);
}

TEST_F(Hyperspace, JumpDuringABlinkRestartsItAtTheNewPlace) {
    // Pays for two jumps; play has not started, so nothing is recharged between them.
    world().hyper_charge = 500;
    game.driver->press(kEnter);
    game.driver->advance_ms(1000);
    ASSERT_FALSE(marker_shown());
    game.driver->advance_ms(500);

    game.driver->press(kEnter);
    EXPECT_TRUE(marker_shown());
    EXPECT_FLOAT_EQ(hyper().target(0).X1, game.craft().x - 350.0f);
    EXPECT_EQ(world().hyper_flash_interval, 1000);
    const std::vector<std::int64_t> toggles = marker_toggles(game, 1000);
    ASSERT_FALSE(toggles.empty());
    // The first jump's timer fired at 1000 and is next due at 2000. The second jump came at 1500,
    // so 500 ms remain.
    EXPECT_EQ(toggles[0], 500) << "the running countdown of 1000 ms goes on";
}

} // namespace
