/*
 * Checks the state a game is in once it has loaded and before play begins: where the craft and
 * rocks stand, how outline segments map to drawn lines, what the display shows and which timers
 * run. Each test builds a game and reads the form's world and controls directly. Tests that depend
 * on window size go through SizedGame, which writes the outline files, builds the form and starts
 * the headless driver in that order. The parameterized tests pick sizes whose halves or far edges
 * expose the rounding. Virtual time moves only when a test advances the driver, so the state stays
 * at load until then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/unit/seven_segment_reading.h"
#include "tests/unit/test_game.h"

namespace {

TEST(Startup, PlacesCraftAtHalfTheOuterSizeFacingUp) {
    test::TestGame game;
    const float w = game.form->Width();
    const float h = game.form->Height();
    // With the default rounding mode nearbyint sends exact halves to the even neighbour, so the
    // expected value follows the same rule as the fixed cases of CraftStart.
    EXPECT_EQ(game.craft().x, static_cast<int>(std::nearbyint(w / 2)));
    EXPECT_EQ(game.craft().y, static_cast<int>(std::nearbyint(h / 2)));
    EXPECT_FLOAT_EQ(game.craft().angle, 270.0f);
    // Three ship segments and ten rocks of eight segments make 83.
    EXPECT_EQ(game.form->world().vertex_count, 3 + 10 * 8);
    EXPECT_EQ(game.form->world().particle_count, 0);
    // The particle array holds one entry even while the count is 0, so its size is not the number
    // of live particles.
    ASSERT_EQ(game.form->world().particles.size(), 1u);
    EXPECT_TRUE(game.driver->messages().empty());
}

// A game loaded in a window of a chosen client size; the outer size the game
// reads adds the headless driver's border.
struct SizedGame {
    SizedGame(float client_width, float client_height, std::uint64_t seed) {
        // Both outlines are on disk before the form is built and started, so loading finds them at
        // either step.
        directory.write("ship.txt", test::kShipOutline);
        directory.write("asteroid.txt", test::kRockOutline);
        // The callable returns 0 each time, which leaves the seed and the client size as the only
        // inputs that differ between cases.
        form = std::make_unique<game::Form1>(seed, [] { return std::uint64_t{0}; });
        driver = std::make_unique<drivers::headless::HeadlessDriver>(*form);
        driver->start(client_width, client_height);
    }

    // Members are destroyed in reverse order: the driver goes first, then the form it was built
    // on, then the directory. Reordering them would let the driver outlive its form.
    test::ScratchDirectory directory;
    std::unique_ptr<game::Form1> form;
    std::unique_ptr<drivers::headless::HeadlessDriver> driver;
};

constexpr float kBorderWidth = drivers::headless::HeadlessDriver::kBorderWidthTwips;
constexpr float kCaptionHeight = drivers::headless::HeadlessDriver::kCaptionHeightTwips;

struct CraftCentreCase {
    float outer_width;
    float outer_height;
    int x;
    int y;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// its type; a failing case then shows its sizes instead of raw bytes.
void PrintTo(const CraftCentreCase& c, std::ostream* out) {
    *out << "outer " << c.outer_width << " x " << c.outer_height;
}

class CraftStart : public testing::TestWithParam<CraftCentreCase> {};

// Halves go to the even neighbour: 497.5 and 498.5 both give 498.
TEST_P(CraftStart, SitsAtHalfTheOuterSizeRoundedHalfToEven) {
    const CraftCentreCase& size = GetParam();
    // The driver adds the border back, so subtracting it here yields the outer size wanted. The
    // two asserts after it demand an exact match, because a slightly different size would no
    // longer sit on a half.
    SizedGame game(size.outer_width - kBorderWidth, size.outer_height - kCaptionHeight, 1);
    ASSERT_EQ(game.form->Width(), size.outer_width);
    ASSERT_EQ(game.form->Height(), size.outer_height);

    const world::Space_object& craft = game.form->world().objects[0];
    EXPECT_EQ(craft.x, size.x);
    EXPECT_EQ(craft.y, size.y);
    EXPECT_EQ(craft.angle, 270.0f);
    EXPECT_EQ(craft.vx, 0);
    EXPECT_EQ(craft.vy, 0);
    EXPECT_EQ(craft.spin, 0.0f);
    EXPECT_EQ(craft.radius, 200);
}

// All six sizes are odd, so each half is a tie. Rounding up would fail on 500.5, which must give
// 500, and on 5152.5 and 3862.5; truncating would fail on 501.5, which must give 502.
INSTANTIATE_TEST_SUITE_P(Startup, CraftStart,
                         testing::Values(CraftCentreCase{995, 1001, 498, 500},
                                         CraftCentreCase{997, 1003, 498, 502},
                                         CraftCentreCase{10305, 7725, 5152, 3862}));

struct SpawnWindow {
    float client_width;
    float client_height;
    // W - 1 and H - 1 rounded half to even: where right and bottom rocks start.
    int right_x;
    int bottom_y;
};

void PrintTo(const SpawnWindow& c, std::ostream* out) {
    *out << "client " << c.client_width << " x " << c.client_height;
}

class RockSpawn : public testing::TestWithParam<SpawnWindow> {};

bool between(int value, int lo, int hi) {
    return lo <= value && value <= hi;
}

// Which edge table row a rock fits, or -1 when it fits none.
int spawn_edge(const world::Space_object& rock, float w, float h, const SpawnWindow& window) {
    // The coordinate along an edge stays at least 1 and at most the outer size less 1, so corners
    // at 0 are excluded. For an outer width of 10306.5 the limit is 10305.5, which keeps x at
    // 10305 or less although right-hand rocks start at 10306.
    const bool free_x = 1 <= rock.x && rock.x <= w - 1;
    const bool free_y = 1 <= rock.y && rock.y <= h - 1;
    // A rock fits at most one row: the first two need a positive vx and the last two a negative
    // one. Within the first pair, y = 0 rules out free_y; within the second, the signs of vy
    // differ.
    if (rock.y == 0 && free_x && between(rock.vx, 10, 15) && between(rock.vy, 5, 10)) {
        return 0;
    }
    if (rock.x == 0 && free_y && between(rock.vx, 5, 10) && between(rock.vy, 10, 15)) {
        return 1;
    }
    if (rock.x == window.right_x && free_y && between(rock.vx, -10, -5) &&
        between(rock.vy, 5, 10)) {
        return 2;
    }
    if (rock.y == window.bottom_y && free_x && between(rock.vx, -10, -5) &&
        between(rock.vy, -10, -5)) {
        return 3;
    }
    return -1;
}

TEST_P(RockSpawn, TenRocksStartOnAnEdgeDriftingInward) {
    const SpawnWindow& window = GetParam();
    std::set<int> edges_seen;
    // Twelve fixed seeds give 120 rocks per window, enough to meet all four edges, and the same
    // ones on each run.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SizedGame game(window.client_width, window.client_height, seed);
        const float w = game.form->Width();
        const float h = game.form->Height();
        ASSERT_EQ(game.form->world().rock_count, 10);
        ASSERT_EQ(game.form->world().objects.size(), 11u);
        for (int i = 1; i <= 10; ++i) {
            const world::Space_object& rock =
                game.form->world().objects[static_cast<std::size_t>(i)];
            const int edge = spawn_edge(rock, w, h, window);
            EXPECT_NE(edge, -1) << "seed " << seed << " rock " << i << " at (" << rock.x << ", "
                                << rock.y << ") moving (" << rock.vx << ", " << rock.vy << ")";
            // A misfit's -1 goes into the set too, so the final comparison fails as well.
            edges_seen.insert(edge);
            EXPECT_GE(rock.spin, 0.01f);
            EXPECT_LE(rock.spin, 0.5f);
            EXPECT_EQ(rock.angle, 0.0f);
            EXPECT_EQ(rock.radius, 350);
            EXPECT_EQ(rock.size_flag, world::kFullSize);
        }
    }
    EXPECT_EQ(edges_seen, (std::set<int>{0, 1, 2, 3}));
}

// The border adds 120 to the width and 450 to the height. Client width 10185.5 gives 10305.5, less
// 1 is 10304.5, which rounds to 10304; 10186.5 gives 10305.5 after the subtraction and rounds to
// 10306.
INSTANTIATE_TEST_SUITE_P(Startup, RockSpawn,
                         testing::Values(SpawnWindow{10185, 7275, 10304, 7724},
                                         SpawnWindow{10185.5f, 7275.5f, 10304, 7724},
                                         SpawnWindow{10186.5f, 7276.5f, 10306, 7726}));

TEST(Startup, EverySegmentOwnsItsOwnHiddenLineInFileOrder) {
    test::TestGame game;
    game::Form1& form = *game.form;
    constexpr int kShipSegments = 3;
    constexpr int kRockSegments = 8;
    ASSERT_EQ(form.world().vertex_count, kShipSegments + 10 * kRockSegments);
    ASSERT_EQ(form.Vertex().count(), form.world().vertex_count + 1);

    ASSERT_EQ(game.craft().segment_count, kShipSegments);
    for (int s = 1; s <= kShipSegments; ++s) {
        EXPECT_EQ(game.craft().segments[static_cast<std::size_t>(s)].vertex_index, s);
    }
    for (int k = 1; k <= 10; ++k) {
        const world::Space_object& rock = game.rock(k);
        ASSERT_EQ(rock.segment_count, kRockSegments);
        // Segments count from 1 as well, so eight of them need nine entries.
        ASSERT_EQ(rock.segments.size(), static_cast<std::size_t>(kRockSegments) + 1);
        for (int s = 1; s <= kRockSegments; ++s) {
            EXPECT_EQ(rock.segments[static_cast<std::size_t>(s)].vertex_index,
                      kShipSegments + (k - 1) * kRockSegments + s);
        }
        // Every rock gets the whole rock file, not what an earlier rock left.
        const world::Outline_segment& first = rock.segments[1];
        const world::Outline_segment& last = rock.segments[kRockSegments];
        EXPECT_EQ(first.angle1, 0);
        EXPECT_EQ(first.radius1, 350);
        EXPECT_EQ(first.angle2, 45);
        EXPECT_EQ(first.radius2, 300);
        // Eight steps of 45 degrees: the last segment runs from 315 to 360 and ends at radius 350,
        // where the first began, so the outline closes.
        EXPECT_EQ(last.angle1, 315);
        EXPECT_EQ(last.angle2, 360);
        EXPECT_EQ(last.radius2, 350);
    }

    for (int v = 0; v <= form.world().vertex_count; ++v) {
        EXPECT_FALSE(form.Vertex()(v).Visible) << "line " << v << " before the first tick";
    }
    game.start_play();
    game.driver->advance_us(platform::kShortestPeriodUs);
    EXPECT_FALSE(form.Vertex()(0).Visible);
    for (int v = 1; v <= form.world().vertex_count; ++v) {
        EXPECT_TRUE(form.Vertex()(v).Visible) << "line " << v << " after the first tick";
    }
}

TEST(Startup, WorldWaitsForTheNameWithThreeLivesShown) {
    test::TestGame game;
    game::Form1& form = *game.form;

    ASSERT_EQ(form.world().particles.size(), 1u);
    EXPECT_EQ(form.world().particles[0].active, world::kFalse);
    EXPECT_EQ(form.world().particle_count, 0);
    EXPECT_EQ(form.world().free_particles, 0);
    EXPECT_EQ(form.world().points, 0);
    EXPECT_EQ(form.world().lives, 3);
    // Cells read as 8 until their first redraw, so these zeros also prove that loading has drawn
    // the display.
    EXPECT_EQ(test::read_points(form.display()), "0000");
    EXPECT_EQ(test::read_lives(form.display()), "03");
    EXPECT_EQ(form.world().can_fire, world::kTrue);
    EXPECT_EQ(form.world().game_over, world::kFalse);
    EXPECT_EQ(form.world().paused, world::kFalse);
    EXPECT_EQ(form.world().frame_count, 0);
    EXPECT_EQ(form.Caption, "Voidrift II");

    const platform::Frame& name_frame = form.start_screen().Name_frame;
    EXPECT_TRUE(name_frame.Visible);
    // Centred on the outer size, border included, not on the client area.
    EXPECT_EQ(name_frame.Left, form.Width() / 2 - name_frame.Width / 2);
    EXPECT_EQ(name_frame.Top, form.Height() / 2 - name_frame.Height / 2);

    // Nothing moves until the name is confirmed.
    std::vector<std::pair<int, int>> before;
    for (const world::Space_object& object : form.world().objects) {
        before.emplace_back(object.x, object.y);
    }
    // Longer than the 2500 ms banner interval, so the timers that run at load get time to fire
    // without moving an object.
    game.driver->advance_ms(3000);
    for (std::size_t i = 0; i < form.world().objects.size(); ++i) {
        const std::pair<int, int> now{form.world().objects[i].x, form.world().objects[i].y};
        EXPECT_EQ(now, before[i]) << "object " << i;
    }
}

TEST(Startup, OnlyTheCaptionParticleAndBannerTimersRun) {
    test::TestGame game;
    game::Form1& form = *game.form;
    struct TimerState {
        const char* name;
        // Held by reference, so the loop below reads the form's own timers.
        const platform::Timer& timer;
        int interval_ms;
        bool enabled;
    };
    const TimerState timers[] = {
        {"Update_craft_timer", form.Update_craft_timer(), 1, false},
        {"FPS_timer", form.FPS_timer(), 500, true},
        {"draw_particles_timer", form.draw_particles_timer(), 40, true},
        {"actual_fire_timer", form.actual_fire_timer(), 1, false},
        {"fire_timer", form.fire_timer(), 400, false},
        {"left_timer", form.steering().left_timer, 1, false},
        {"right_timer", form.steering().right_timer, 1, false},
        {"Forward_timer", form.steering().Forward_timer, 50, false},
        {"back_timer", form.steering().back_timer, 50, false},
        {"Hyperspace_recharge", form.hyperspace().Hyperspace_recharge, 1000, false},
        {"Flash_timer", form.hyperspace().Flash_timer, 300, false},
        {"Flash_hyper_indicator", form.hyperspace().Flash_hyper_indicator, 1000, false},
        {"copyright1", form.start_screen().copyright1, 2500, true},
    };
    for (const TimerState& expected : timers) {
        EXPECT_EQ(expected.timer.interval(), expected.interval_ms) << expected.name;
        EXPECT_EQ(expected.timer.enabled(), expected.enabled) << expected.name;
    }
}

} // namespace
