/*
 * Checks the start screen up to the start of play: how long the banner shows and how its title is
 * drawn, the name frame that holds play back until Command5 is clicked, and where that frame sits
 * after a resize. Tests send keys, clicks, sizes and milliseconds through the driver, then read
 * the controls, the timers or the score file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "hud/lettering.h"
#include "platform/form.h"
#include "tests/unit/test_game.h"

namespace {

class NameEntry : public ::testing::Test {
protected:
    screens::StartScreen& screen() { return game.form->start_screen(); }

    test::TestGame game;
};

// True starts play before the wait; false leaves the name unconfirmed.
class Banner : public NameEntry, public ::testing::WithParamInterface<bool> {};

TEST_P(Banner, HidesAfterTwoAndAHalfSecondsWhetherOrNotPlayHasStarted) {
    if (GetParam()) {
        game.start_play();
    }
    // The limit is tested from both sides: the banner still shows at 2499 ms and is gone at 2500.
    // Its timer must be off by then too.
    game.driver->advance_ms(2499);
    EXPECT_TRUE(screen().Copyright.Visible);
    game.driver->advance_ms(1);
    EXPECT_FALSE(screen().Copyright.Visible);
    EXPECT_FALSE(screen().copyright1.enabled());
}

INSTANTIATE_TEST_SUITE_P(PlayStarted, Banner, ::testing::Bool());

struct TitleLetter {
    char letter;
    float left;
};

// The title in letters one and a half times the display's, centred in the
// 4575 by 735 banner: a step of 360 twips, half that after a one-stroke I
// (and a full step for the space), 3240 twips in all.
const TitleLetter kTitleLetters[] = {
    {'V', 667.5f},  {'O', 1027.5f}, {'I', 1387.5f}, {'D', 1567.5f}, {'R', 1927.5f},
    {'I', 2287.5f}, {'F', 2467.5f}, {'T', 2827.5f}, {'I', 3547.5f}, {'I', 3727.5f},
};

TEST_F(NameEntry, BannerTitleStandsCentredWithHalfStepsAfterEachI) {
    // Comes to 187.5, which leaves equal gaps above and below letters 360 high.
    constexpr float kTop = (735 - 360) / 2.0f;
    std::vector<std::tuple<float, float, float, float>> expected;
    for (const TitleLetter& letter : kTitleLetters) {
        for (const platform::Line& stroke :
             hud::letter_strokes(letter.letter, letter.left, kTop, 1.5f)) {
            expected.emplace_back(stroke.X1, stroke.Y1, stroke.X2, stroke.Y2);
        }
    }
    std::vector<std::tuple<float, float, float, float>> drawn;
    for (const platform::Line& stroke : screen().banner_art.lines()) {
        drawn.emplace_back(stroke.X1, stroke.Y1, stroke.X2, stroke.Y2);
    }
    // Sorting makes the order of drawing irrelevant, but a missing or doubled stroke still fails
    // because vectors keep duplicates. Coordinates are compared exactly, with no tolerance.
    std::sort(expected.begin(), expected.end());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, expected);
}

TEST_F(NameEntry, ConfirmingTheNameHidesTheFrameAndStartsPlay) {
    EXPECT_TRUE(screen().Name_frame.Visible);
    EXPECT_FALSE(game.form->Update_craft_timer().enabled());
    EXPECT_FALSE(game.form->hyperspace().Hyperspace_recharge.enabled());

    game.driver->click(screen().Command5);

    EXPECT_FALSE(screen().Name_frame.Visible);
    EXPECT_TRUE(game.form->Update_craft_timer().enabled());
    EXPECT_TRUE(game.form->hyperspace().Hyperspace_recharge.enabled());
}

TEST_F(NameEntry, TypedKeysReachTheGameSoAPOpensTheMenu) {
    // The one key does two jobs: the box takes the letter and the game opens its menu.
    game.driver->type_text(screen().Name_box, "p");
    EXPECT_EQ(screen().Name_box.Text, "p");
    EXPECT_EQ(game.form->world().paused, world::kTrue);
    EXPECT_TRUE(game.form->options().options_menu.Visible);
    EXPECT_TRUE(screen().paused_label.Visible);
}

TEST_F(NameEntry, ConfirmingWithoutEditingPlaysAsPlaceholder) {
    game.driver->click(screen().Command5);
    game.form->end_game();
    game.driver->advance_ms(20);
    // The name comes before the score, which is 0 because the game ends straight after the
    // confirmation.
    EXPECT_EQ(game.directory.read("highscores.txt"), "placeholder,0:\r\n");
}

TEST_F(NameEntry, ResizeCentresTheNameFrameOnTheOuterSizeAlsoOnceHidden) {
    // For an outer size of 10305 by 7725 and a frame of 2895 by 975, this gives 3705 and 3375.
    EXPECT_FLOAT_EQ(screen().Name_frame.Left, 10305 / 2.0f - 2895 / 2.0f);
    EXPECT_FLOAT_EQ(screen().Name_frame.Top, 7725 / 2.0f - 975 / 2.0f);

    game.driver->resize(12000, 9000);
    // The outer size is 120 wider and 450 taller than the size passed in: 12120 / 2 - 1447.5 =
    // 4612.5 and 9450 / 2 - 487.5 = 4237.5.
    EXPECT_FLOAT_EQ(screen().Name_frame.Left, 4612.5f);
    EXPECT_FLOAT_EQ(screen().Name_frame.Top, 4237.5f);

    // Starting play hides the frame, yet it must still follow the next resize.
    game.start_play();
    game.driver->resize(20000, 15000);
    EXPECT_FLOAT_EQ(screen().Name_frame.Left, 8612.5f);
    EXPECT_FLOAT_EQ(screen().Name_frame.Top, 7237.5f);
}

} // namespace
