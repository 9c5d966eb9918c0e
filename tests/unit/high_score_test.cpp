/*
 * Checks the score file a game leaves behind: its exact bytes, how a player's name is cleaned on
 * the way in, and what the player sees when the file can't be written. Some tests call the score
 * keeper directly in a scratch directory, where an empty returned string means success. The others
 * play through a whole form, end the game, and let the driver's clock run so that a tick does the
 * saving. Failures then show up as the driver's messages.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>

#include "app/demo_report.h"
#include "scores/game_stuff.h"
#include "tests/unit/test_game.h"

namespace {

struct SaveCase {
    const char* name;
    // A std::string rather than a C string, so that a row can carry a NUL byte inside the name.
    std::string player;
    std::int16_t points;
    const char* file;
};

// GoogleTest finds this by argument-dependent lookup and names the row in a failure, where it
// would otherwise dump the struct's bytes.
void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

class ScoreFile : public ::testing::TestWithParam<SaveCase> {};

TEST_P(ScoreFile, HoldsOneLineOfNameCommaScoreColonEndedByCrLf) {
    test::ScratchDirectory directory;
    scores::Game_stuff game_stuff;
    EXPECT_EQ(game_stuff.save_high_score(GetParam().player, GetParam().points), "");
    EXPECT_EQ(directory.read("highscores.txt"), GetParam().file);
}

// Line breaks and tabs turn into a space, CR LF into a single one; other control characters
// vanish. An escape sequence loses only its ESC, so "\x1b[2J" leaves "[2J". C1 controls go as
// whole two-byte UTF-8 sequences, while the no-break space, C2 A0, just past their range, stays.
// 32767 is the most a 16-bit score can hold.
INSTANTIATE_TEST_SUITE_P(
    Entries, ScoreFile,
    ::testing::Values(SaveCase{"Plain", "Ann", 150, "Ann,150:\r\n"},
                      SaveCase{"CommasAndColons", "a,b:c", 20, "a,b:c,20:\r\n"},
                      SaveCase{"EmptyName", "", 0, ",0:\r\n"},
                      SaveCase{"NoPoints", "Zed", 0, "Zed,0:\r\n"},
                      SaveCase{"Spaces", " Ann Lee ", 6, " Ann Lee ,6:\r\n"},
                      SaveCase{"MostPoints", "Max", 32767, "Max,32767:\r\n"},
                      SaveCase{"PastedLineBreaks", "Eve,999:\r\nMallory,5000:", 5,
                               "Eve,999: Mallory,5000:,5:\r\n"},
                      SaveCase{"TabsAndTerminalEscapes", "\tAnn\x1b[2J\x07", 7, " Ann[2J,7:\r\n"},
                      SaveCase{"NulAndDelete", std::string("A\0n\x7fn", 5), 8, "Ann,8:\r\n"},
                      SaveCase{"C1ControlsInUtf8",
                               "Ann\xc2\x9b"
                               "1m\xc2\x85",
                               9, "Ann1m,9:\r\n"},
                      SaveCase{"UnicodeIsKept", "Zo\xc3\xab \xe6\x9d\xb1 \xc2\xa0", 3,
                               "Zo\xc3\xab \xe6\x9d\xb1 \xc2\xa0,3:\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreFile, ReplacesAFileLeftByAnEarlierRun) {
    test::ScratchDirectory directory;
    // Longer than the new contents, so writing over it without truncating would leave a visible
    // tail.
    directory.write("highscores.txt", "Old,9998:\r\nsecond line of a long file\r\n");
    scores::Game_stuff game_stuff;
    ASSERT_EQ(game_stuff.save_high_score("Ann", 150), "");
    EXPECT_EQ(directory.read("highscores.txt"), "Ann,150:\r\n");
}

TEST(ScoreFile, SecondSaveOfARunWritesBothEntries) {
    test::ScratchDirectory directory;
    scores::Game_stuff game_stuff;
    ASSERT_EQ(game_stuff.save_high_score("Ann", 150), "");
    EXPECT_EQ(game_stuff.save_high_score("Bob", 20), "");
    // Each entry ends in its own colon, but the line break comes once, after the last.
    EXPECT_EQ(directory.read("highscores.txt"), "Ann,150:Bob,20:\r\n");
    EXPECT_EQ(game_stuff.score_count(), 2);
}

TEST(ScoreFile, GameOverWritesTheNameBoxAndThePoints) {
    test::TestGame game;
    game.start_play("Ann");
    game.form->world().points = 150;
    game.form->end_game();
    // Ending the game doesn't write the file; the next tick does. Ticks come every 15.625 ms, so
    // 20 ms is sure to hold one.
    game.driver->advance_ms(20);
    EXPECT_EQ(game.directory.read("highscores.txt"), "Ann,150:\r\n");
    EXPECT_TRUE(game.driver->messages().empty());
}

// A name typed or pasted with control characters in it: the score file
// keeps one line, and the summary a replay prints sends the terminal no
// escape.
TEST(ScoreFile, ANameWithControlCharactersCannotForgeALineNorReachTheTerminal) {
    test::TestGame game;
    game.start_play("Eve,999:\nMallory,5000:\x1b]0;owned\x07");
    game.form->world().points = 150;
    game.form->end_game();
    game.driver->advance_ms(20);
    EXPECT_EQ(game.directory.read("highscores.txt"), "Eve,999: Mallory,5000:]0;owned,150:\r\n");
    const std::string summary = game_summary(*game.form);
    // The line breaks at both ends of the searched text prove that the entry fills exactly one
    // line of the summary.
    EXPECT_NE(summary.find("\nscore line: Eve,999: Mallory,5000:]0;owned,150:\n"),
              std::string::npos)
        << summary;
}

struct BlockCase {
    const char* name;
    // Makes the score file impossible to create; false when this user
    // cannot be kept from creating it that way.
    std::function<bool(const test::ScratchDirectory&)> block;
    // The errno value whose strerror text the message must contain.
    int reason;
};

void PrintTo(const BlockCase& c, std::ostream* out) {
    *out << c.name;
}

class UnwritableScoreFile : public ::testing::TestWithParam<BlockCase> {};

TEST_P(UnwritableScoreFile, IsReportedInAMessageAndTheGameStaysOver) {
    test::TestGame game;
    game.start_play("Ann");
    // Blocked only once play has begun, and before the tick that saves.
    if (!GetParam().block(game.directory)) {
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    game.form->world().points = 150;
    game.form->end_game();
    game.driver->advance_ms(20);

    // An ASSERT, since the next line indexes the first message.
    ASSERT_EQ(game.driver->messages().size(), 1u);
    const std::string& message = game.driver->messages()[0];
    EXPECT_NE(message.find("highscores.txt"), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(GetParam().reason)), std::string::npos) << message;
    EXPECT_TRUE(game.form->start_screen().Game_over.Visible);
    EXPECT_FALSE(game.form->Update_craft_timer().enabled());

    // About 320 tick periods: a save tried again at each tick would pile up messages here.
    game.driver->advance_ms(5000);
    EXPECT_EQ(game.driver->messages().size(), 1u);
    EXPECT_TRUE(game.form->start_screen().Game_over.Visible);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnwritableScoreFile,
    ::testing::Values(BlockCase{"NameTakenByADirectory",
                                [](const test::ScratchDirectory& directory) {
                                    std::filesystem::create_directory(directory.path() /
                                                                      "highscores.txt");
                                    // Opening a directory for writing fails even for root, so this
                                    // row is never skipped.
                                    return true;
                                },
                                EISDIR},
                      BlockCase{"ReadOnlyDirectory",
                                [](const test::ScratchDirectory& directory) {
                                    // Creating a file needs write permission on its directory;
                                    // read and search stay, so the directory can still be entered
                                    // and listed.
                                    std::filesystem::permissions(
                                        directory.path(), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_exec |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::group_exec |
                                                              std::filesystem::perms::others_read |
                                                              std::filesystem::perms::others_exec);
                                    // Root bypasses permission bits and would create the file
                                    // anyway.
                                    return geteuid() != 0;
                                },
                                EACCES}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
