#include <gtest/gtest.h>

#include "platform/form.h"
#include "tests/unit/test_game.h"

namespace {

class NameEntry : public ::testing::Test {
protected:
    screens::StartScreen& screen() { return game.form->start_screen(); }

    test::TestGame game;
};

class Banner : public NameEntry, public ::testing::WithParamInterface<bool> {};

TEST_P(Banner, HidesAfterTwoAndAHalfSecondsWhetherOrNotPlayHasStarted) {
    if (GetParam()) {
        game.start_play();
    }
    game.driver->advance_ms(2499);
    EXPECT_TRUE(screen().Copyright.Visible);
    game.driver->advance_ms(1);
    EXPECT_FALSE(screen().Copyright.Visible);
    EXPECT_FALSE(screen().copyright1.enabled());
}

INSTANTIATE_TEST_SUITE_P(PlayStarted, Banner, ::testing::Bool());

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
    EXPECT_EQ(game.directory.read("highscores.txt"), "placeholder,0:\r\n");
}

TEST_F(NameEntry, ResizeCentresTheNameFrameOnTheOuterSizeAlsoOnceHidden) {
    EXPECT_FLOAT_EQ(screen().Name_frame.Left, 10305 / 2.0f - 2895 / 2.0f);
    EXPECT_FLOAT_EQ(screen().Name_frame.Top, 7725 / 2.0f - 975 / 2.0f);

    game.driver->resize(12000, 9000);
    EXPECT_FLOAT_EQ(screen().Name_frame.Left, 4612.5f);
    EXPECT_FLOAT_EQ(screen().Name_frame.Top, 4237.5f);

    game.start_play();
    game.driver->resize(20000, 15000);
    EXPECT_FLOAT_EQ(screen().Name_frame.Left, 8612.5f);
    EXPECT_FLOAT_EQ(screen().Name_frame.Top, 7237.5f);
}

} // namespace
