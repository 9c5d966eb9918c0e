#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/demo_report.h"
#include "scores/game_stuff.h"
#include "tests/unit/seven_segment_reading.h"
#include "tests/unit/test_game.h"

namespace {

constexpr float kBorder = drivers::headless::HeadlessDriver::kBorderWidthTwips;
constexpr float kCaption = drivers::headless::HeadlessDriver::kCaptionHeightTwips;
constexpr float kClientWidth = platform::Form::kDesignClientWidthTwips;
constexpr float kClientHeight = platform::Form::kDesignClientHeightTwips;
// Half the default outer size, 10305 x 7725, rounded half to even.
constexpr int kCentreX = 5152;
constexpr int kCentreY = 3862;

class FrameTick : public testing::Test {
protected:
    game::Form1& form() { return *game.form; }
    world::Space_object& object(int index) {
        return form().world().objects[static_cast<std::size_t>(index)];
    }

    void place(int index, int x, int y, int vx = 0, int vy = 0) {
        world::Space_object& o = object(index);
        o.x = static_cast<std::int16_t>(x);
        o.y = static_cast<std::int16_t>(y);
        o.vx = static_cast<std::int16_t>(vx);
        o.vy = static_cast<std::int16_t>(vy);
    }

    // Every rock at rest along the bottom of the window, well away from the
    // craft whether it sits at (1000, 1000) or in the centre.
    void park_rocks() {
        for (int i = 1; i <= form().world().rock_count; ++i) {
            place(i, 1000 * i, 7000);
        }
    }

    std::vector<std::pair<int, int>> positions() {
        std::vector<std::pair<int, int>> all;
        for (const world::Space_object& o : form().world().objects) {
            all.emplace_back(o.x, o.y);
        }
        return all;
    }

    void tick() { game.driver->advance_us(platform::kShortestPeriodUs); }

    test::TestGame game;
};

struct WrapCase {
    const char* name;
    // The window's outer width (for x) or height (for y).
    float bound;
    int start;
    int velocity;
    int expected;
};

void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << c.name;
}

class ObjectWrap : public FrameTick, public testing::WithParamInterface<WrapCase> {};

// An object leaving one side comes back exactly on the opposite border line.
// The bound is the outer size, read afresh, so the test resizes first.
TEST_P(ObjectWrap, EveryObjectWrapsOnBothAxes) {
    const WrapCase& wrap = GetParam();
    // Objects 600 twips apart across the motion never meet the craft.
    const auto lane = [](int i) { return 500 + 600 * i; };

    game.driver->resize(wrap.bound - kBorder, kClientHeight);
    for (int i = 0; i <= form().world().rock_count; ++i) {
        place(i, wrap.start, lane(i), wrap.velocity, 0);
    }
    form().update_objects();
    for (int i = 0; i <= form().world().rock_count; ++i) {
        EXPECT_EQ(object(i).x, wrap.expected) << "object " << i;
        EXPECT_EQ(object(i).y, lane(i)) << "object " << i;
    }

    game.driver->resize(kClientWidth, wrap.bound - kCaption);
    for (int i = 0; i <= form().world().rock_count; ++i) {
        place(i, lane(i), wrap.start, 0, wrap.velocity);
    }
    form().update_objects();
    for (int i = 0; i <= form().world().rock_count; ++i) {
        EXPECT_EQ(object(i).y, wrap.expected) << "object " << i;
        EXPECT_EQ(object(i).x, lane(i)) << "object " << i;
    }
    EXPECT_EQ(form().world().lives, 3);
}

INSTANTIATE_TEST_SUITE_P(
    FrameTick, ObjectWrap,
    testing::Values(WrapCase{"ExactlyOnTheBoundStays", 10305, 10300, 5, 10305},
                    WrapCase{"OnePastTheBoundGoesToZero", 10305, 10300, 6, 0},
                    WrapCase{"BelowZeroGoesToTheBound", 10305, 3, -4, 10305},
                    WrapCase{"ZeroStays", 10305, 0, 0, 0},
                    WrapCase{"JustInsideAFractionalBoundStays", 10305.5f, 10300, 5, 10305},
                    WrapCase{"PastAFractionalBoundGoesToZero", 10305.5f, 10300, 6, 0},
                    WrapCase{"FractionalBoundRoundsUpToEven", 10305.5f, 3, -4, 10306},
                    WrapCase{"FractionalBoundRoundsDownToEven", 10304.5f, 3, -4, 10304},
                    // Formed in 16 bits this sum would turn negative and
                    // land on the far border instead.
                    WrapCase{"SumBeyondSixteenBitsGoesToZero", 10305, 10000, 32767, 0}),
    [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

struct DistanceCase {
    const char* name;
    int rock_x;
    int rock_y;
    bool hit;
};

void PrintTo(const DistanceCase& c, std::ostream* out) {
    *out << c.name;
}

class CraftRockDistance : public FrameTick, public testing::WithParamInterface<DistanceCase> {};

// Craft radius 200 and rock radius 350: they touch only when the centres are
// strictly closer than 550 twips, measured straight.
TEST_P(CraftRockDistance, HitsOnlyStrictlyInsideTheSumOfRadii) {
    const DistanceCase& distance = GetParam();
    park_rocks();
    place(0, 1000, 1000);
    place(1, distance.rock_x, distance.rock_y);
    ASSERT_EQ(object(0).radius, 200);
    ASSERT_EQ(object(1).radius, 350);

    form().update_objects();
    EXPECT_EQ(form().world().lives, distance.hit ? 2 : 3);
    EXPECT_EQ(object(1).size_flag, distance.hit ? world::kShrunk : world::kFullSize);
}

INSTANTIATE_TEST_SUITE_P(
    FrameTick, CraftRockDistance,
    testing::Values(DistanceCase{"ExactlyTouchingRight", 1550, 1000, false},
                    DistanceCase{"OneTwipInsideRight", 1549, 1000, true},
                    DistanceCase{"ExactlyTouchingAbove", 1000, 450, false},
                    DistanceCase{"OneTwipInsideAbove", 1000, 451, true},
                    DistanceCase{"ExactlyTouchingDiagonally", 1330, 1440, false},
                    DistanceCase{"InsideDiagonally", 1329, 1440, true},
                    DistanceCase{"SameCentre", 1000, 1000, true}),
    [](const testing::TestParamInfo<DistanceCase>& info) { return std::string(info.param.name); });

TEST_F(FrameTick, CollisionRecentresTheCraftAtRestAndCostsALife) {
    park_rocks();
    // The test uses the positions after this call's motion: (1000, 1000).
    place(0, 997, 1003, 3, -3);
    object(0).angle = 123;
    place(1, 1200, 1000);

    form().update_objects();

    EXPECT_EQ(object(0).x, kCentreX);
    EXPECT_EQ(object(0).y, kCentreY);
    EXPECT_EQ(object(0).vx, 0);
    EXPECT_EQ(object(0).vy, 0);
    EXPECT_EQ(object(0).angle, 123.0f);
    EXPECT_EQ(form().world().lives, 2);
    EXPECT_EQ(test::read_lives(form().display()), "02");
    EXPECT_EQ(form().world().game_over, world::kFalse);
    // The rock was hit and the debris left from where the craft was.
    EXPECT_EQ(object(1).size_flag, world::kShrunk);
    EXPECT_EQ(object(1).radius, 175);
    ASSERT_EQ(form().world().particle_count, 12);
    for (int p = 1; p <= 12; ++p) {
        const world::Particle& debris = form().world().particles[static_cast<std::size_t>(p)];
        EXPECT_EQ(debris.active, world::kTrue);
        EXPECT_EQ(std::make_pair(debris.x, debris.y),
                  std::make_pair(std::int16_t{1000}, std::int16_t{1000}));
    }
}

TEST_F(FrameTick, RecentringFollowsTheWindowSizeOfTheMoment) {
    park_rocks();
    game.driver->resize(kClientWidth + 2, kClientHeight + 2);
    place(0, 1000, 1000);
    place(1, 1000, 1000);
    form().update_objects();
    EXPECT_EQ(object(0).x, 5154); // 10307 / 2 = 5153.5, to the even 5154
    EXPECT_EQ(object(0).y, 3864); // 7727 / 2 = 3863.5, to the even 3864
}

TEST_F(FrameTick, NoGracePeriodAfterACollision) {
    park_rocks();
    place(0, kCentreX, kCentreY);
    place(1, kCentreX, kCentreY);

    form().update_objects();
    EXPECT_EQ(form().world().lives, 2);
    // The shrunk rock drifts at most 40 twips a tick each way, still well
    // inside the 375 twips that now make a hit.
    form().update_objects();
    EXPECT_EQ(form().world().lives, 1);
}

TEST_F(FrameTick, FourthCollisionEndsTheGameAndTheNextTickShowsIt) {
    park_rocks();
    for (int i = 1; i <= 4; ++i) {
        place(i, kCentreX, kCentreY);
    }
    game.directory.write("highscores.txt", "left over from before");
    game.start_play("Ann");

    tick();
    EXPECT_EQ(form().world().lives, -1);
    EXPECT_EQ(form().world().game_over, world::kTrue);
    EXPECT_EQ(test::read_lives(form().display()), "00");
    EXPECT_TRUE(form().Update_craft_timer().enabled());
    EXPECT_EQ(game.directory.read("highscores.txt"), "left over from before");

    // As if the pause label were up when the game ends.
    form().start_screen().paused_label.Visible = true;
    const std::int16_t points_at_end = form().world().points;
    const std::int16_t frames_before = form().world().frame_count;
    tick();
    for (const platform::Timer* stopped :
         {&form().hyperspace().Hyperspace_recharge, &form().actual_fire_timer(),
          &form().draw_particles_timer(), &form().fire_timer(), &form().Update_craft_timer()}) {
        EXPECT_FALSE(stopped->enabled());
    }
    EXPECT_TRUE(form().FPS_timer().enabled());
    EXPECT_FALSE(form().start_screen().paused_label.Visible);
    EXPECT_TRUE(form().start_screen().Game_over.Visible);
    EXPECT_EQ(form().start_screen().Game_over.Caption, "GAME OVER");
    EXPECT_EQ(form().world().frame_count, frames_before + 1);
    // The crash's debris, flying out among the rocks, scores in this last
    // update: the file holds the points the screen ends on.
    EXPECT_GT(form().world().points, points_at_end);
    EXPECT_EQ(game.directory.read("highscores.txt"),
              "Ann," + std::to_string(form().world().points) + ":\r\n");
    EXPECT_EQ(form().game_stuff().score_count(), 1);

    // Nothing ticks the world again: no move, no count, no second save.
    std::filesystem::remove(game.directory.path() / scores::kScoreFileName);
    const auto frozen = positions();
    game.driver->advance_ms(2000);
    EXPECT_EQ(positions(), frozen);
    EXPECT_FALSE(std::filesystem::exists(game.directory.path() / scores::kScoreFileName));
    EXPECT_EQ(form().game_stuff().score_count(), 1);
    EXPECT_EQ(form().Caption, "Voidrift II  running @ 0 FPS");
}

// Three rocks on the craft take the three spare lives in one tick; the last
// life is still in play. The readout and the summary a recording prints (say
// a demo cut off here) both show no lives, neither of them the game over.
TEST_F(FrameTick, ThirdCollisionLeavesTheLastLifeInPlay) {
    park_rocks();
    for (int i = 1; i <= 3; ++i) {
        place(i, kCentreX, kCentreY);
    }
    game.start_play("Ann");

    tick();
    EXPECT_EQ(form().world().lives, 0);
    EXPECT_EQ(form().world().game_over, world::kFalse);
    EXPECT_EQ(test::read_lives(form().display()), "00");
    const std::string summary = game_summary(form());
    EXPECT_NE(summary.find("\nlives: 00\n"), std::string::npos) << summary;
}

TEST_F(FrameTick, CaptionFallsToZeroTheHalfSecondAfterGameOver) {
    park_rocks();
    for (int i = 1; i <= 4; ++i) {
        place(i, kCentreX, kCentreY);
    }
    game.start_play();
    // Ends at the first tick, stops at the second: two frames counted.
    game.driver->advance_ms(500);
    EXPECT_EQ(form().Caption, "Voidrift II  running @ 4 FPS");
    game.driver->advance_ms(500);
    EXPECT_EQ(form().Caption, "Voidrift II  running @ 0 FPS");
}

TEST_F(FrameTick, CaptionShowsTwiceTheFramesOfTheLastHalfSecond) {
    form().world().frame_count = 40;
    form().show_frame_rate();
    EXPECT_EQ(form().Caption, "Voidrift II  running @ 80 FPS");
    EXPECT_EQ(form().world().frame_count, 0);
}

TEST_F(FrameTick, CaptionReadsZeroBeforePlayAndSixtyFourDuringIt) {
    game.driver->advance_ms(499);
    EXPECT_EQ(form().Caption, "Voidrift II");
    game.driver->advance_ms(1);
    EXPECT_EQ(form().Caption, "Voidrift II  running @ 0 FPS");

    game.start_play();
    game.driver->advance_ms(500);
    EXPECT_EQ(form().Caption, "Voidrift II  running @ 64 FPS");
    game.driver->advance_ms(500);
    EXPECT_EQ(form().Caption, "Voidrift II  running @ 64 FPS");
}

TEST_F(FrameTick, WhilePausedNothingMovesButFramesAreCounted) {
    game.start_play();
    game.driver->advance_ms(100);
    game.driver->press(platform::key::kEscape);
    ASSERT_EQ(form().world().paused, world::kTrue);

    const auto still = positions();
    std::vector<float> angles;
    for (const world::Space_object& o : form().world().objects) {
        angles.push_back(o.angle);
    }
    const std::vector<platform::Line> lines = form().Vertex().lines();

    game.driver->advance_ms(400);
    EXPECT_EQ(form().Caption, "Voidrift II  running @ 64 FPS");
    EXPECT_EQ(positions(), still);
    for (std::size_t i = 0; i < angles.size(); ++i) {
        EXPECT_EQ(form().world().objects[i].angle, angles[i]) << "object " << i;
    }
    for (std::size_t v = 0; v < lines.size(); ++v) {
        EXPECT_EQ(form().Vertex()(static_cast<int>(v)).X1, lines[v].X1) << "line " << v;
        EXPECT_EQ(form().Vertex()(static_cast<int>(v)).Y2, lines[v].Y2) << "line " << v;
    }

    game.driver->press(platform::key::kEscape);
    tick();
    EXPECT_NE(positions(), still);
}

} // namespace
