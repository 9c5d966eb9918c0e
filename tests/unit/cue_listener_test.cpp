#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "controls/hyperspace.h"
#include "sound/cue_listener.h"
#include "tests/unit/test_game.h"
#include "tests/unit/world_setup.h"

namespace {

using platform::key::kEnter;
using platform::key::kEscape;
using platform::key::kSpace;
using platform::key::kUp;
using sound::Cue;

constexpr platform::Microseconds kFrameUs = 15625;

// What the listener played, as a test hears it.
struct HeardSounds : sound::SoundOutput {
    void play(Cue cue) override { cues.push_back(cue); }
    void hum(bool on) override {
        humming = on;
        ++told_hum;
    }
    void in_play(bool playing) override { this->playing = playing; }
    std::vector<Cue> cues;
    bool humming = false;
    int told_hum = 0;
    bool playing = false;
};

// A game in play with the rocks out of the way, heard by a listener.
class CueListening : public testing::Test {
protected:
    CueListening() {
        test::calm_rocks(*game.form);
        game.start_play();
        sound::play_cues(*game.form, listener, heard);
        frames(1);
        heard.cues.clear();
    }
    void frames(int count) { game.driver->advance_us(count * kFrameUs); }
    // Esc opens the options menu, or leaves it, and a frame passes.
    void escape() {
        game.driver->press(kEscape);
        frames(1);
    }
    world::World& world() { return game.form->world(); }

    test::TestGame game;
    sound::CueListener listener{*game.form};
    HeardSounds heard;
};

struct WorldChange {
    const char* name;
    std::function<void(world::World&)> change;
    std::vector<Cue> cues;
};

void PrintTo(const WorldChange& c, std::ostream* out) {
    *out << c.name;
}

class WorldChanges : public CueListening, public testing::WithParamInterface<WorldChange> {};

// What changed in the world between two frames is what the next frame
// plays, each cue once.
TEST_P(WorldChanges, PlayTheirCuesAtTheNextFrame) {
    GetParam().change(world());
    frames(1);
    EXPECT_EQ(heard.cues, GetParam().cues);
    frames(1);
    EXPECT_EQ(heard.cues, GetParam().cues) << "played again a frame later";
}

constexpr std::int16_t kJumpCost = controls::Hyperspace::kJumpCost;

INSTANTIATE_TEST_SUITE_P(
    Cues, WorldChanges,
    testing::Values(
        WorldChange{"NothingChanged", [](world::World&) {}, {}},
        WorldChange{"ALargeRockShrinks",
                    [](world::World& w) { w.objects[3].size_flag = world::kShrunk; },
                    {Cue::large_rock_hit}},
        WorldChange{"ThreeLargeRocksShrinkInOneFrame",
                    [](world::World& w) {
                        for (int i = 1; i <= 3; ++i) {
                            w.objects[static_cast<std::size_t>(i)].size_flag = world::kShrunk;
                        }
                    },
                    {Cue::large_rock_hit}},
        WorldChange{"PointsScoredWithNoRockChangedAreARockHitTwice",
                    [](world::World& w) { w.points = static_cast<std::int16_t>(w.points + 4); },
                    {Cue::large_rock_hit, Cue::small_rock_hit}},
        WorldChange{"ALifeLost", [](world::World& w) { --w.lives; }, {Cue::craft_lost}},
        WorldChange{
            "ChargeSpentOnAJump",
            [](world::World& w) { w.hyper_charge = static_cast<std::int16_t>(w.hyper_charge - 1); },
            {Cue::jump}},
        WorldChange{
            "GameOver", [](world::World& w) { w.game_over = world::kTrue; }, {Cue::game_over}},
        WorldChange{"TheLastLifeLostEndsTheGame",
                    [](world::World& w) {
                        w.lives = -1;
                        w.game_over = world::kTrue;
                    },
                    {Cue::craft_lost, Cue::game_over}}),
    [](const testing::TestParamInfo<WorldChange>& info) { return std::string(info.param.name); });

TEST_F(CueListening, ASmallRockHitComesBackFullSize) {
    world().objects[2].size_flag = world::kShrunk;
    frames(1);
    world().objects[2].size_flag = world::kFullSize;
    frames(1);
    EXPECT_EQ(heard.cues, (std::vector<Cue>{Cue::large_rock_hit, Cue::small_rock_hit}));
}

TEST_F(CueListening, TheChargeIsReadyOnceWhenItReachesAJumpsCost) {
    world().hyper_charge = kJumpCost - 1;
    frames(1);
    heard.cues.clear();
    world().hyper_charge = kJumpCost;
    frames(3);
    EXPECT_EQ(heard.cues, std::vector<Cue>{Cue::charge_ready});
}

// The keys play through the game's own rules: Space shoots at once and then
// every time the gate opens again; Enter jumps when the charge allows it.
TEST_F(CueListening, FireAndJumpKeysPlayTheirCues) {
    game.driver->key_down(kSpace);
    frames(2);
    EXPECT_EQ(heard.cues, std::vector<Cue>{Cue::shot});
    game.driver->key_up(kSpace);

    world().hyper_charge = 2 * kJumpCost;
    frames(1);
    heard.cues.clear();
    game.driver->press(kEnter);
    frames(1);
    EXPECT_EQ(heard.cues, std::vector<Cue>{Cue::jump});
}

TEST_F(CueListening, NothingIsHeardAfterTheGameOverCue) {
    world().game_over = world::kTrue;
    frames(1);
    world().objects[1].size_flag = world::kShrunk;
    --world().lives;
    frames(1);
    EXPECT_EQ(heard.cues, std::vector<Cue>{Cue::game_over});
}

// The engine hums while thrust is held and the game runs: the menu's pause
// silences it, and leaving the menu with thrust still held brings it back.
TEST_F(CueListening, TheHumFollowsThrustAndThePause) {
    game.driver->key_down(kUp);
    frames(1);
    EXPECT_TRUE(heard.humming);

    escape();
    EXPECT_FALSE(heard.humming) << "hums in the menu";
    escape();
    EXPECT_TRUE(heard.humming) << "silent after the menu";

    game.driver->key_up(kUp);
    frames(1);
    EXPECT_FALSE(heard.humming);
}

// The frames stop after game over while its sound plays on: the output
// still hears that nothing hums, so that a device can rest once it ends.
TEST_F(CueListening, TheOutputIsToldOfTheQuietAfterTheLastFrame) {
    world().game_over = world::kTrue;
    frames(2);
    ASSERT_FALSE(game.form->Update_craft_timer().enabled());
    const int told = heard.told_hum;
    frames(64);
    EXPECT_GE(heard.told_hum, told + 2);
    EXPECT_FALSE(heard.humming);
}

// A device is kept ready for the next cue while the game runs, and may rest
// in the menu and once the game is over.
TEST_F(CueListening, TheOutputKnowsWhetherTheGameIsInPlay) {
    EXPECT_TRUE(heard.playing);
    escape();
    EXPECT_FALSE(heard.playing) << "in play in the menu";
    escape();
    EXPECT_TRUE(heard.playing) << "out of play after the menu";
    world().game_over = world::kTrue;
    frames(2);
    EXPECT_FALSE(heard.playing) << "in play after game over";
}

TEST_F(CueListening, GameOverStopsTheHum) {
    game.driver->key_down(kUp);
    frames(1);
    world().game_over = world::kTrue;
    frames(1);
    EXPECT_FALSE(heard.humming);
}

} // namespace
