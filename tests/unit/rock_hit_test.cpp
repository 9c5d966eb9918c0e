/*
 * Hits rock 1 again and again and checks what each hit does to its size, place and motion. A
 * full-size rock shrinks where it is, and a shrunk one comes back full size on an edge of the
 * window, so hits alternate between the two and two of them make a round. Random results are
 * checked in two ways: by the lowest and highest values seen over many rounds, and by replaying
 * the draws from a generator with the same seed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "tests/unit/test_game.h"
#include "tests/unit/world_setup.h"

namespace {

// Rounds per test. The tests demand that the ends of the random ranges turn up, so a smaller
// number could leave one unseen by chance.
constexpr int kHits = 400;

// Low and high ends seen of one quantity over many draws.
struct Span {
    // Starting from the opposite infinities makes the first value set both ends. A span that was
    // never fed keeps low above high and so cannot match an expected end.
    double low = INFINITY;
    double high = -INFINITY;
    void add(double value) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
};

TEST(RockHit, FullSizeRockShrinksWhereItIsAndFliesOffFaster) {
    test::TestGame game;
    game::Form1& form = *game.form;
    world::Space_object& rock = form.world().objects[1];
    // A copy, since each hit rewrites the rock's own segments.
    const std::vector<world::Outline_segment> full_outline = rock.segments;
    Span vx, vy, spin;

    for (int hit = 0; hit < kHits; ++hit) {
        // The place and angle are set anew each round because the restoring hit below moves the
        // rock. A changing x also shows that the rock stays where it was put, not at some fixed
        // spot.
        rock.x = static_cast<std::int16_t>(1000 + hit);
        rock.y = 2000;
        rock.angle = 123.5f;
        ASSERT_EQ(rock.size_flag, world::kFullSize);

        form.hit_rock(1);

        ASSERT_EQ(rock.x, 1000 + hit);
        ASSERT_EQ(rock.y, 2000);
        ASSERT_FLOAT_EQ(rock.angle, 123.5f);
        ASSERT_EQ(rock.size_flag, world::kShrunk);
        ASSERT_EQ(rock.radius, 175);
        for (std::size_t i = 0; i < rock.segments.size(); ++i) {
            // Doubling gives back the full radius only where that radius is even. Odd ones round,
            // which SegmentRadiiHalveHalfToEvenAndDoubleBack covers.
            ASSERT_EQ(rock.segments[i].radius1 * 2, full_outline[i].radius1);
            ASSERT_EQ(rock.segments[i].radius2 * 2, full_outline[i].radius2);
        }
        vx.add(rock.vx);
        vy.add(rock.vy);
        spin.add(rock.spin);

        form.hit_rock(1); // back to full size for the next round
    }
    EXPECT_EQ(vx.low, -40);
    EXPECT_EQ(vx.high, 40);
    EXPECT_EQ(vy.low, -40);
    EXPECT_EQ(vy.high, 40);
    // The speeds are whole numbers, so their exact ends can be asked for. The spin is a fraction,
    // so it only has to stay within 0.1 to 0.7 and come within 0.05 of either end.
    EXPECT_GE(spin.low, 0.1);
    EXPECT_LT(spin.low, 0.15);
    EXPECT_LE(spin.high, 0.7);
    EXPECT_GT(spin.high, 0.65);
}

// With a fixed seed the shot-apart rock's new motion is exactly the draws of
// a generator seeded alike: vx first, then vy, then the spin. Each seed
// draws two different speeds, so swapped draws would show.
class SeededShrink : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(SeededShrink, DrawsVxThenVyThenSpin) {
    const maths::Random::Clock still_clock = [] { return std::uint64_t{0}; };
    test::TestGame game;
    game::Form1& form = *game.form;
    // The generator is replaced after the game is built, so draws made while building it do not
    // count. Both generators get the same stopped clock and seed, and the replay must ask for the
    // same ranges in the same order as the hit does.
    form.world().random = maths::Random(GetParam(), still_clock);
    maths::Random replay(GetParam(), still_clock);
    const std::int16_t vx = replay.random_int(-40, 40);
    const std::int16_t vy = replay.random_int(-40, 40);
    const float spin = replay.random_single(0.1, 0.7);
    ASSERT_NE(vx, vy) << "choose a seed whose two draws differ";

    form.hit_rock(1);

    const world::Space_object& rock = form.world().objects[1];
    EXPECT_EQ(rock.vx, vx);
    EXPECT_EQ(rock.vy, vy);
    EXPECT_FLOAT_EQ(rock.spin, spin);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededShrink, ::testing::Values(1, 20261217));

// What a respawned rock looks like on each of the four edges, for a window of
// outer size w by h.
struct Edge {
    const char* name;
    std::function<bool(const world::Space_object&, float w, float h)> holds;
};

// nearbyint follows the current rounding mode, by default half to even: 10183.5 and 10184.5 both
// become 10184. Rounding halves upwards would miss the right and bottom edges of the HalfTwip
// window.
int rounded(float value) {
    return static_cast<int>(std::nearbyint(value));
}

bool within(int value, int low, int high) {
    return value >= low && value <= high;
}

// The position in this array is also the index into seen, vx and vy in the test below, so
// reordering the edges means changing the expected ranges there. The bottom edge takes a vy of
// either sign, while the right edge needs at least 1.
const std::array<Edge, 4> kEdges{{
    {"top",
     [](const world::Space_object& r, float w, float) {
         return r.y == 0 && within(r.x, 1, rounded(w - 1)) && within(r.vx, 5, 10) &&
                within(r.vy, 0, 5);
     }},
    {"left",
     [](const world::Space_object& r, float, float h) {
         return r.x == 0 && within(r.y, 1, rounded(h - 1)) && within(r.vy, 5, 10) &&
                within(r.vx, 0, 5);
     }},
    {"right",
     [](const world::Space_object& r, float w, float h) {
         return r.x == rounded(w - 1) && within(r.y, 1, rounded(h - 1)) && within(r.vy, 1, 5) &&
                within(r.vx, -10, -5);
     }},
    {"bottom",
     [](const world::Space_object& r, float w, float h) {
         return r.y == rounded(h - 1) && within(r.x, 1, rounded(w - 1)) && within(r.vy, -5, 5) &&
                within(r.vx, -10, -5);
     }},
}};

struct WindowSize {
    const char* name;
    float client_width;
    float client_height;
};

void PrintTo(const WindowSize& c, std::ostream* out) {
    *out << c.name;
}

class RockRespawn : public ::testing::TestWithParam<WindowSize> {};

TEST_P(RockRespawn, SmallRockComesBackFullSizeOnAnEdgeDriftingInward) {
    test::TestGame game;
    // The resize comes before the sizes are read, because the edges are measured from the form's
    // outer Width and Height, not from the client size given here.
    game.driver->resize(GetParam().client_width, GetParam().client_height);
    game::Form1& form = *game.form;
    const float w = form.Width();
    const float h = form.Height();
    world::Space_object& rock = form.world().objects[1];
    const std::vector<world::Outline_segment> full_outline = rock.segments;
    std::array<int, 4> seen{};
    std::array<Span, 4> vx, vy;
    Span spin;

    for (int hit = 0; hit < kHits; ++hit) {
        form.hit_rock(1); // shrink first
        // Moves the shrunk rock away from the edges, so that finding it on one afterwards is the
        // work of the second hit.
        rock.x = 3000;
        rock.y = 3000;

        form.hit_rock(1);

        ASSERT_EQ(rock.size_flag, world::kFullSize);
        ASSERT_EQ(rock.radius, 350);
        for (std::size_t i = 0; i < rock.segments.size(); ++i) {
            ASSERT_EQ(rock.segments[i].radius1, full_outline[i].radius1);
            ASSERT_EQ(rock.segments[i].radius2, full_outline[i].radius2);
        }
        int matches = 0;
        for (std::size_t e = 0; e < kEdges.size(); ++e) {
            if (kEdges[e].holds(rock, w, h)) {
                ++matches;
                ++seen[e];
                vx[e].add(rock.vx);
                vy[e].add(rock.vy);
            }
        }
        // More than one edge can match: a rock in the bottom right corner with vx -7 and vy 3 fits
        // both right and bottom, and is then counted for each. No match at all means a place or
        // speed outside every range.
        ASSERT_GE(matches, 1) << "at (" << rock.x << ", " << rock.y << ") moving (" << rock.vx
                              << ", " << rock.vy << ")";
        spin.add(rock.spin);
    }
    for (std::size_t e = 0; e < kEdges.size(); ++e) {
        EXPECT_GT(seen[e], 0) << kEdges[e].name;
    }
    // Every end of every range is reached.
    EXPECT_EQ(vx[0].low, 5);
    EXPECT_EQ(vx[0].high, 10);
    EXPECT_EQ(vy[0].low, 0);
    EXPECT_EQ(vy[0].high, 5);
    EXPECT_EQ(vy[1].low, 5);
    EXPECT_EQ(vy[1].high, 10);
    EXPECT_EQ(vx[1].low, 0);
    EXPECT_EQ(vx[1].high, 5);
    EXPECT_EQ(vy[2].low, 1);
    EXPECT_EQ(vy[2].high, 5);
    EXPECT_EQ(vx[2].low, -10);
    EXPECT_EQ(vx[2].high, -5);
    EXPECT_EQ(vy[3].low, -5);
    EXPECT_EQ(vy[3].high, 5);
    EXPECT_EQ(vx[3].low, -10);
    EXPECT_EQ(vx[3].high, -5);
    EXPECT_GE(spin.low, 0.01);
    EXPECT_LE(spin.high, 0.5);
}

// The second size makes W - 1 and H - 1 end in a half, which rounds to even.
INSTANTIATE_TEST_SUITE_P(Windows, RockRespawn,
                         ::testing::Values(WindowSize{"Designed", 10185, 7275},
                                           WindowSize{"HalfTwip", 10184.5f, 7274.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RadiusCase {
    std::int16_t full;
    std::int16_t shrunk;
    std::int16_t restored;
};

TEST(RockHit, SegmentRadiiHalveHalfToEvenAndDoubleBack) {
    // Halves go to the even neighbour, so a round trip can change a radius: 5 halves to 2.5,
    // becomes 2 and returns as 4, while 7 halves to 3.5, becomes 4 and returns as 8. A radius of 1
    // drops to 0 and stays there.
    const std::vector<RadiusCase> cases{{5, 2, 4}, {7, 4, 8},       {6, 3, 6}, {1, 0, 0},
                                        {3, 2, 4}, {350, 175, 350}, {0, 0, 0}};
    test::TestGame game;
    game::Form1& form = *game.form;
    world::Space_object& rock = form.world().objects[1];
    // The cases go into elements 1 to 7, with segment_count at 7, so the list needs one element
    // more than there are cases. Element 0 stays zero.
    rock.segments.assign(cases.size() + 1, world::Outline_segment{});
    rock.segment_count = static_cast<std::int16_t>(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        rock.segments[i + 1].radius1 = cases[i].full;
        rock.segments[i + 1].radius2 = cases[i].full;
    }

    form.hit_rock(1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("radius " + std::to_string(cases[i].full));
        EXPECT_EQ(rock.segments[i + 1].radius1, cases[i].shrunk);
        EXPECT_EQ(rock.segments[i + 1].radius2, cases[i].shrunk);
    }
    form.hit_rock(1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("radius " + std::to_string(cases[i].full));
        EXPECT_EQ(rock.segments[i + 1].radius1, cases[i].restored);
        EXPECT_EQ(rock.segments[i + 1].radius2, cases[i].restored);
    }
    EXPECT_EQ(rock.segments[0].radius1, 0);
    EXPECT_EQ(rock.segments[0].radius2, 0);
}

} // namespace
