#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "sound/mute_choice.h"
#include "tests/unit/test_game.h"

namespace {

struct KeptChoice {
    const char* name;
    std::optional<std::string> file; // nothing: no file
    bool muted;
};

class MuteChoiceRead : public testing::TestWithParam<KeptChoice> {};

// Only a file that says "muted" mutes: anything else, or none, leaves the
// sound on.
TEST_P(MuteChoiceRead, MutesOnlyForAFileThatSaysSo) {
    test::ScratchDirectory directory;
    if (GetParam().file) {
        directory.write("sound", *GetParam().file);
    }
    EXPECT_EQ(sound::MuteChoice("sound").muted(), GetParam().muted);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MuteChoiceRead,
    testing::Values(KeptChoice{"None", std::nullopt, false}, KeptChoice{"Muted", "muted\n", true},
                    KeptChoice{"SoundOn", "sound on\n", false}, KeptChoice{"Empty", "", false},
                    KeptChoice{"SomethingElse", "loud\n", false},
                    KeptChoice{"TooLong", "muted" + std::string(100, ' '), false}),
    [](const testing::TestParamInfo<KeptChoice>& info) { return std::string(info.param.name); });

// The choice is kept at once, in a folder made for it, and read back by the
// next run.
TEST(MuteChoice, IsKeptForTheNextRun) {
    test::ScratchDirectory directory;
    const std::string file = "config/voidrift/sound";
    sound::MuteChoice first(file);
    ASSERT_EQ(first.set(true), "");
    EXPECT_TRUE(sound::MuteChoice(file).muted());
    EXPECT_EQ(directory.read(file), "muted\n");
    ASSERT_EQ(first.set(false), "");
    EXPECT_FALSE(sound::MuteChoice(file).muted());
}

TEST(MuteChoice, AChoiceThatCannotBeKeptSaysWhereAndLastsTheRun) {
    test::ScratchDirectory directory;
    directory.write("config", "a file where the folder should be");
    sound::MuteChoice choice("config/voidrift/sound");
    const std::string problem = choice.set(true);
    EXPECT_NE(problem.find("config/voidrift"), std::string::npos) << problem;
    EXPECT_TRUE(choice.muted());
}

} // namespace
