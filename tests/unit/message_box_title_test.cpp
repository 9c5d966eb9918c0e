#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/unit/test_game.h"

namespace {

// One way to make the game show a box, and the title it must carry. Every
// box opened in play comes after the frame rate has taken over the caption,
// so a title copied from the caption shows up as "running @ 64 FPS".
struct TitleCase {
    const char* name;
    std::string ship;
    std::function<void(test::TestGame&)> open_box;
    std::string title;
};

void PrintTo(const TitleCase& c, std::ostream* out) {
    *out << c.name;
}

void play_a_second(test::TestGame& game) {
    game.start_play("Ann");
    game.driver->advance_ms(1000);
    ASSERT_EQ(game.form->Caption, "Voidrift II  running @ 64 FPS");
}

class MessageBoxTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(MessageBoxTitle, IsTheGamesNameAndTheFileTheBoxIsAbout) {
    const TitleCase& box = GetParam();
    test::TestGame game(box.ship);
    box.open_box(game);

    ASSERT_EQ(game.driver->messages().size(), 1u);
    EXPECT_EQ(game.driver->message_titles(), std::vector<std::string>{box.title});
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxTitle,
    ::testing::Values(TitleCase{"ScoreFileUnwritableAtGameOver", test::kShipOutline,
                                [](test::TestGame& game) {
                                    play_a_second(game);
                                    std::filesystem::create_directory(game.directory.path() /
                                                                      "highscores.txt");
                                    game.form->end_game();
                                    game.driver->advance_ms(20);
                                },
                                "Voidrift II - highscores.txt"},
                      TitleCase{"ShapeFileWithABadRecordAtStart", "0,200,x,150:",
                                [](test::TestGame& /*game*/) {}, "Voidrift II - ship.txt"},
                      TitleCase{"BoxAboutNoFileInPlay", test::kShipOutline,
                                [](test::TestGame& game) {
                                    play_a_second(game);
                                    game.form->message_box("A demo could not be kept");
                                },
                                "Voidrift II"}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

} // namespace
