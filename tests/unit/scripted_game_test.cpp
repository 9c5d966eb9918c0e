#include <gtest/gtest.h>

#include <string>

#include "platform/form.h"
#include "tests/unit/seven_segment_reading.h"
#include "tests/unit/test_game.h"
#include "tests/unit/wake_policy_printer.h"

namespace {

using namespace platform::key;

// A whole game as a player plays it: a name, the button, a spinning craft
// firing all the time, and then a window so small that the rocks cannot miss
// the craft any more. It plays out the same whether the clock wakes at every
// due instant or as the real window's does.
class ScriptedGame : public ::testing::TestWithParam<platform::WakePolicy> {};

TEST_P(ScriptedGame, FromNameEntryToGameOverWritesTheScore) {
    test::TestGame game(test::kShipOutline, test::kRockOutline, 1, GetParam());
    game::Form1& form = *game.form;
    game.driver->type_text(form.start_screen().Name_box, "Zoe");
    game.driver->click(form.start_screen().Command5);

    game.driver->key_down(kSpace);
    game.driver->key_down(kLeft);
    for (int second = 0; second < 20 && form.world().game_over == world::kFalse; ++second) {
        game.driver->key_down(kUp);
        game.driver->advance_ms(150);
        game.driver->key_up(kUp);
        game.driver->advance_ms(850);
    }
    const std::int16_t points_in_open_field = form.world().points;
    game.driver->resize(1500, 1200);
    for (int second = 0; second < 120 && form.world().game_over == world::kFalse; ++second) {
        game.driver->advance_ms(1000);
    }
    ASSERT_EQ(form.world().game_over, world::kTrue);
    game.driver->advance_ms(100);

    // The same seed plays the same game on either clock, to the point.
    EXPECT_EQ(points_in_open_field, 44);
    EXPECT_EQ(form.world().points, 100);
    EXPECT_EQ(form.world().lives, -1);
    EXPECT_EQ(test::read_lives(form.display()), "00");
    EXPECT_TRUE(form.start_screen().Game_over.Visible);
    EXPECT_FALSE(form.Update_craft_timer().enabled());
    EXPECT_TRUE(game.driver->messages().empty());
    // The file holds the points the screen ends on.
    EXPECT_EQ(game.directory.read("highscores.txt"),
              "Zoe," + std::to_string(std::stoi(test::read_points(form.display()))) + ":\r\n");
}

INSTANTIATE_TEST_SUITE_P(Clocks, ScriptedGame,
                         ::testing::Values(platform::WakePolicy::every_due_instant,
                                           platform::WakePolicy::like_real_clock),
                         [](const auto& info) {
                             return info.param == platform::WakePolicy::every_due_instant
                                        ? std::string("WakingAtEveryDueInstant")
                                        : std::string("WakingLikeTheRealClock");
                         });

} // namespace
