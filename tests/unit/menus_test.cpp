/*
 * Drives the options menu through the test game's driver: each test presses keys or clicks
 * buttons, then reads back which frames and labels are visible, where they stand and whether the
 * world is paused. Opening the menu pauses play and centres the menus in the window. Escape and P
 * each open or close it depending on the paused state, so the order of presses within a test
 * matters. GoogleTest builds the fixture, and with it the game, afresh for each test, so nothing
 * carries over from one to the next.
 */
#include <gtest/gtest.h>

#include "platform/form.h"
#include "tests/unit/test_game.h"

namespace {

using platform::key::kEscape;
using platform::key::kP;

class OptionsMenu : public ::testing::Test {
protected:
    // The fixture shares its name with the screen class, so the return type needs the screens
    // qualifier.
    screens::OptionsMenu& menu() { return game.form->options(); }
    platform::Label& paused_label() { return game.form->start_screen().paused_label; }
    platform::Label& game_over_label() { return game.form->start_screen().Game_over; }
    // The flag is compared with kFalse rather than read as a bool, so any other value counts as
    // paused.
    bool paused() { return game.form->world().paused != world::kFalse; }

    test::TestGame game;
};

// The parameter comes in through WithParamInterface because OptionsMenu already derives from Test;
// TestWithParam would bring in a second Test base. The pair holds the opening key, then the
// closing key.
class MenuKey : public OptionsMenu, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MenuKey, OpensAndClosesTheMenuAndPausesPlay) {
    const auto [open_key, close_key] = GetParam();
    game.start_play();

    game.driver->press(open_key);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(menu().options_menu.Visible);
    EXPECT_TRUE(paused_label().Visible);
    EXPECT_FALSE(game_over_label().Visible);
    // With the controls frame open, closing the menu has something to hide; otherwise the last
    // check would hold even if the key left that frame alone.
    game.driver->click(menu().Command6);
    EXPECT_TRUE(menu().Controls_frame.Visible);

    game.driver->press(close_key);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(menu().options_menu.Visible);
    EXPECT_FALSE(paused_label().Visible);
    EXPECT_FALSE(menu().Controls_frame.Visible);
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKey,
                         ::testing::Values(std::pair{kEscape, kEscape}, std::pair{kP, kP},
                                           std::pair{kEscape, kP}, std::pair{kP, kEscape}));

TEST_F(OptionsMenu, AfterGameOverShowsGameOverInsteadOfPausedAndKeepsItWhenClosed) {
    game.start_play();
    game.form->end_game();
    game.driver->advance_ms(20);
    // Fatal, since the checks below mean nothing unless the game-over label is up before the menu
    // opens.
    ASSERT_TRUE(game_over_label().Visible);

    game.driver->press(kEscape);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(menu().options_menu.Visible);
    EXPECT_FALSE(paused_label().Visible);
    EXPECT_TRUE(game_over_label().Visible);

    game.driver->press(kEscape);
    EXPECT_FALSE(menu().options_menu.Visible);
    EXPECT_FALSE(paused_label().Visible);
    EXPECT_TRUE(game_over_label().Visible);
}

TEST_F(OptionsMenu, SettingsOnTheGameOverScreenShowsPausedOverGameOver) {
    game.form->end_game();
    game.driver->press(kEscape);
    // Opening the settings raises the paused label even though the game has ended, whereas opening
    // the menu alone leaves it hidden.
    game.driver->click(menu().Command1);
    EXPECT_TRUE(menu().Settings_menu.Visible);
    EXPECT_TRUE(paused_label().Visible);
    EXPECT_TRUE(game_over_label().Visible);
}

TEST_F(OptionsMenu, EscapeLeavesTheSettingsFrameOpenButReturnToGameClosesIt) {
    game.driver->press(kEscape);
    game.driver->click(menu().Command1);
    ASSERT_TRUE(menu().Settings_menu.Visible);

    // Closing by key hides the menu but leaves the settings frame up; Command4, further down,
    // hides both frames along with the menu.
    game.driver->press(kEscape);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(menu().options_menu.Visible);
    EXPECT_TRUE(menu().Settings_menu.Visible);

    game.driver->press(kEscape);
    game.driver->click(menu().Command6);
    game.driver->click(menu().Command4);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(menu().options_menu.Visible);
    EXPECT_FALSE(menu().Settings_menu.Visible);
    EXPECT_FALSE(menu().Controls_frame.Visible);
    EXPECT_FALSE(paused_label().Visible);
}

TEST_F(OptionsMenu, ReturnToGameDoesNothingWhenNotPaused) {
    // The controls are made visible directly, without opening the menu, so the world stays
    // unpaused. The click must then leave them all as they are.
    menu().options_menu.Visible = true;
    menu().Settings_menu.Visible = true;
    menu().Controls_frame.Visible = true;
    paused_label().Visible = true;

    game.driver->click(menu().Command4);

    EXPECT_FALSE(paused());
    EXPECT_TRUE(menu().options_menu.Visible);
    EXPECT_TRUE(menu().Settings_menu.Visible);
    EXPECT_TRUE(menu().Controls_frame.Visible);
    EXPECT_TRUE(paused_label().Visible);
}

TEST_F(OptionsMenu, SettingsButtonTogglesTheSettingsFrameAndItsOwnButtonHidesIt) {
    game.driver->press(kEscape);
    game.driver->click(menu().Command1);
    EXPECT_TRUE(menu().Settings_menu.Visible);
    game.driver->click(menu().Command1);
    EXPECT_FALSE(menu().Settings_menu.Visible);
    // Command1 flips the frame on each click, so this third click shows it again and gives
    // Command3 something to hide.
    game.driver->click(menu().Command1);
    game.driver->click(menu().Command3);
    EXPECT_FALSE(menu().Settings_menu.Visible);
    game.driver->click(menu().Command6);
    game.driver->click(menu().Command7);
    EXPECT_FALSE(menu().Controls_frame.Visible);
    EXPECT_TRUE(paused());
}

struct Place {
    float left;
    float top;
};

void expect_place(const platform::Control& control, Place place) {
    EXPECT_FLOAT_EQ(control.Left, place.left);
    EXPECT_FLOAT_EQ(control.Top, place.top);
}

TEST_F(OptionsMenu, CentreMenusPutsTheLabelsAboveWhereTheMenuStoodBeforeIt) {
    // Outer size 10305 by 7725: centre (5152.5, 3862.5).
    game.driver->press(kEscape);
    {
        SCOPED_TRACE("first opening");
        expect_place(menu().Controls_frame, {4125, 2775});
        // Each place is the window's centre less half the control's size. For the menu, 1695 by
        // 2175: 5152.5 - 847.5 = 4305 and 3862.5 - 1087.5 = 2775.
        expect_place(menu().options_menu, {4305, 2775});
        expect_place(menu().Settings_menu, {3765, 2775});
        // Above the designed top of the menu, 2760.
        expect_place(paused_label(), {4005, 1785});
        expect_place(game_over_label(), {3345, 1905});
    }
    // The first press closes the menu and the second opens it again. The labels now stand on the
    // top of 2775 left by the first opening: 2775 - 975 = 1800 for the paused label and 2775 - 855
    // = 1920 for the game-over one.
    game.driver->press(kEscape);
    game.driver->press(kEscape);
    {
        SCOPED_TRACE("second opening");
        expect_place(menu().options_menu, {4305, 2775});
        expect_place(paused_label(), {4005, 1800});
        expect_place(game_over_label(), {3345, 1920});
        EXPECT_FLOAT_EQ(paused_label().Top + paused_label().Height, menu().options_menu.Top);
        EXPECT_FLOAT_EQ(game_over_label().Top + game_over_label().Height, menu().options_menu.Top);
    }
}

TEST_F(OptionsMenu, HelpShowsTheControlsFrameWhereItWasLastCentred) {
    game.driver->press(kEscape);
    // The window grows while the menu is open. Neither the resize nor the click on Command6
    // centres anything, so the places from the first opening remain.
    game.driver->resize(14000, 9000);
    game.driver->click(menu().Command6);
    EXPECT_TRUE(menu().Controls_frame.Visible);
    expect_place(menu().Controls_frame, {4125, 2775});
    expect_place(menu().options_menu, {4305, 2775});

    // Opening the menu again centres everything in the larger window.
    game.driver->press(kEscape);
    game.driver->press(kEscape);
    // The size given to resize leaves out the border and caption, while centring works from the
    // outer size, so both are added before halving.
    const float w = 14000 + drivers::headless::HeadlessDriver::kBorderWidthTwips;
    const float h = 9000 + drivers::headless::HeadlessDriver::kCaptionHeightTwips;
    expect_place(menu().options_menu, {w / 2 - 1695 / 2.0f, h / 2 - 2175 / 2.0f});
    expect_place(menu().Controls_frame, {w / 2 - 2055 / 2.0f, h / 2 - 2175 / 2.0f});
}

TEST_F(OptionsMenu, HelpTextListsTheControls) {
    EXPECT_EQ(menu().Text1.Text,
              "Up - Accelerate Forward\r\n"
              "Left - Turn Left\r\n"
              "Down - Reverse Thrust\r\n"
              "Right - Turn Right\r\n"
              "\r\n"
              "Space - Fire\r\n"
              "Enter - Hyperspace Jump\r\n");
}

TEST_F(OptionsMenu, ExitUnloadsTheWindow) {
    game.driver->press(kP);
    // Opening the menu must not unload the form by itself, so the later result is down to
    // Command2.
    EXPECT_FALSE(game.form->unloaded());
    game.driver->click(menu().Command2);
    EXPECT_TRUE(game.form->unloaded());
}

} // namespace
