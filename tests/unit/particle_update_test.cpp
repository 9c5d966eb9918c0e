/*
 * Checks what one call of update_particles does to a particle: it moves, wraps at the window's
 * edges, loses one unit of life, and is then either freed for age or tested against the rocks.
 * Each test places particles and rocks at chosen spots, runs the update a known number of times,
 * and reads back the table, the rocks and the score. The distances rely on a full-size rock having
 * radius 350 and a shrunk one 175, and a hit is worth 2 points.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "tests/unit/seven_segment_reading.h"
#include "tests/unit/test_game.h"
#include "tests/unit/world_setup.h"

namespace {

using test::particle;

// The headless window's outer size at its designed client size.
constexpr int kW = 10305;
constexpr int kH = 7725;

class ParticleUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        // The edge cases are worked out from this window size. A fatal failure in SetUp keeps the
        // test body from running with other numbers.
        ASSERT_EQ(form().Width(), kW);
        ASSERT_EQ(form().Height(), kH);
        test::calm_rocks(form());
    }
    game::Form1& form() { return *game.form; }
    // A rock destroyed by a second hit comes back on one of the edges. The far edges for rocks are
    // kW - 1 and kH - 1, whereas a particle may stand on kW or kH itself.
    bool on_an_edge(const world::Space_object& rock) {
        return rock.x == 0 || rock.y == 0 || rock.x == kW - 1 || rock.y == kH - 1;
    }

    test::TestGame game;
};

TEST_F(ParticleUpdate, ShotIsStillHitTestedInItsHundredAndSeventiethUpdate) {
    const int slot = test::add_particle(form(), 3000, 3000).index;
    for (int update = 1; update <= 169; ++update) {
        form().update_particles();
    }
    ASSERT_EQ(particle(form(), slot).life, 1);
    // The rock comes in only now, or an earlier update would already have hit it. This update
    // takes life from 1 to 0, and at 0 the shot still counts.
    test::place_rock(form(), 1, 3000, 3000);

    form().update_particles();

    EXPECT_EQ(form().world().points, 2);
    EXPECT_EQ(particle(form(), slot).active, world::kFalse);
}

TEST_F(ParticleUpdate, ShotIsFreedInItsHundredAndSeventyFirstUpdateAfterMoving) {
    const int slot = test::add_particle(form(), 3000, 3000, 1, 0).index;
    for (int update = 1; update <= 170; ++update) {
        form().update_particles();
        ASSERT_EQ(particle(form(), slot).active, world::kTrue) << "update " << update;
        ASSERT_EQ(particle(form(), slot).life, 170 - update);
    }
    // The shot moves by 1 in each update, so the 171st brings it to 3000 + 171 = 3171, the centre
    // of this rock. A hit test would be certain to succeed there, so a score of 0 shows that none
    // was made.
    test::place_rock(form(), 1, 3171, 3000);

    form().update_particles();

    const world::Particle& shot = particle(form(), slot);
    EXPECT_EQ(shot.x, 3171);
    EXPECT_EQ(shot.active, world::kFalse);
    EXPECT_EQ(shot.life, -1);
    EXPECT_EQ(form().world().free_particles, 1);
    EXPECT_EQ(form().world().points, 0) << "a spent particle is not hit-tested";
    EXPECT_EQ(form().world().objects[1].size_flag, world::kFullSize);
}

TEST_F(ParticleUpdate, FreedParticleAgesToMinusTenAndStaysThereStillMoving) {
    const int slot = test::add_particle(form(), 3000, 3000, 5, 0).index;
    particle(form(), slot).life = 0;
    form().update_particles();
    ASSERT_EQ(particle(form(), slot).life, -1);

    for (int expected = -2; expected >= -15; --expected) {
        const int x_before = particle(form(), slot).x;
        form().update_particles();
        // Life falls from -1 to -10 and then stays there, so it cannot run on downwards. The slot
        // is counted as free just at the step from 0 to -1.
        EXPECT_EQ(particle(form(), slot).life, std::max(expected, -10));
        EXPECT_EQ(particle(form(), slot).x, x_before + 5);
    }
    EXPECT_EQ(form().world().free_particles, 1) << "a slot is counted free once";
}

// One move and where it must end. `prev_x` and `prev_y` hold the position before the move when
// nothing wraps, but the position past the edge when something does.
struct ParticleWrapCase {
    const char* name;
    int x, y, vx, vy;
    int end_x, end_y;
    float prev_x, prev_y;
    // The window's client width, when not the designed one.
    float client_width = 0;
};

void PrintTo(const ParticleWrapCase& c, std::ostream* out) {
    *out << c.name;
}

// The parameter interface is added to the existing fixture, so the window checks and the calmed
// rocks of its SetUp apply here too.
class ParticleWrap : public ParticleUpdate,
                     public ::testing::WithParamInterface<ParticleWrapCase> {};

TEST_P(ParticleWrap, JumpsToTheFarEdgeRememberingWhereItWasBeforeTheJump) {
    const ParticleWrapCase& c = GetParam();
    if (c.client_width != 0) {
        game.driver->resize(c.client_width, 7275);
    }
    const int slot =
        test::add_particle(form(), static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y),
                           static_cast<std::int16_t>(c.vx), static_cast<std::int16_t>(c.vy))
            .index;
    form().update_particles();

    const world::Particle& moved = particle(form(), slot);
    EXPECT_EQ(moved.x, c.end_x);
    EXPECT_EQ(moved.y, c.end_y);
    EXPECT_FLOAT_EQ(moved.prev_x, c.prev_x);
    EXPECT_FLOAT_EQ(moved.prev_y, c.prev_y);
}

// Only a position beyond an edge wraps: 30 - 30 = 0 stays, while 10 - 30 = -20 jumps to kW with
// -20 remembered. The left edge is handled before the right one, so a jump to 10306 in a window
// 10305.5 wide is itself past the edge and goes on to 0. The x axis comes before y: in
// PastLeftAndBottom the remembered x is already kW, because the jump in y records the position
// again.
INSTANTIATE_TEST_SUITE_P(
    Edges, ParticleWrap,
    ::testing::Values(ParticleWrapCase{"PastLeft", 10, 500, -30, 0, kW, 500, -20, 500},
                      ParticleWrapCase{"OntoLeft", 30, 500, -30, 0, 0, 500, 30, 500},
                      ParticleWrapCase{"OntoRight", kW - 5, 500, 5, 0, kW, 500, kW - 5, 500},
                      ParticleWrapCase{"PastRight", kW - 5, 500, 6, 0, 0, 500, kW + 1, 500},
                      ParticleWrapCase{"PastTop", 500, 10, 0, -30, 500, kH, 500, -20},
                      ParticleWrapCase{"OntoBottom", 500, kH - 5, 0, 5, 500, kH, 500, kH - 5},
                      ParticleWrapCase{"PastBottom", 500, kH - 5, 0, 6, 500, 0, 500, kH + 1},
                      ParticleWrapCase{"PastLeftAndBottom", 10, kH - 5, -30, 6, kW, 0, kW, kH + 1},
                      // Outer widths 10305.5 and about 10305.7 round up to
                      // 10306, past the edge: the particle goes on to 0.
                      ParticleWrapCase{"PastLeftWhereTheWidthRoundsUpToTheHalf", 10, 500, -30, 0, 0,
                                       500, 10306, 500, 10185.5f},
                      ParticleWrapCase{"PastLeftWhereTheWidthRoundsUp", 10, 500, -30, 0, 0, 500,
                                       10306, 500, 10185.7f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleUpdate, WrapRoundsAFractionalWindowSizeHalfToEven) {
    // The outer size is 120 wider and 450 higher than the client size, which gives 10304.5 by
    // 7724.5. Both halves round down to the even numbers 10304 and 7724.
    game.driver->resize(10184.5f, 7274.5f);
    ASSERT_FLOAT_EQ(form().Width(), 10304.5f);
    const int left = test::add_particle(form(), 10, 500, -30, 0).index;
    const int top = test::add_particle(form(), 500, 10, 0, -30).index;
    // One step right gives 10305, which is past 10304.5, so this particle wraps to 0.
    const int right = test::add_particle(form(), 10304, 500, 1, 0).index;

    form().update_particles();

    EXPECT_EQ(particle(form(), left).x, 10304);
    EXPECT_EQ(particle(form(), top).y, 7724);
    EXPECT_EQ(particle(form(), right).x, 0);
}

// `second_offset` is how far the second shot lies to the right of the rock's centre; the other
// values are the score and size expected after both shots.
struct SecondShotCase {
    const char* name;
    int second_offset;
    int points;
    std::uint8_t size_flag;
};

void PrintTo(const SecondShotCase& c, std::ostream* out) {
    *out << c.name;
}

class TwoShotsInOneRock : public ParticleUpdate,
                          public ::testing::WithParamInterface<SecondShotCase> {};

TEST_P(TwoShotsInOneRock, SecondIsTestedAgainstTheShrunkRock) {
    test::place_rock(form(), 1, 5000, 4000);
    const int first = test::add_particle(form(), 5000, 4000).index;
    const int second =
        test::add_particle(form(), static_cast<std::int16_t>(5000 + GetParam().second_offset), 4000)
            .index;

    // Both shots are handled in this one update, in slot order. The first shrinks the rock to 175,
    // so the second hits at 100 but misses at 200, although 200 was inside the full size.
    form().update_particles();

    const world::Space_object& rock = form().world().objects[1];
    EXPECT_EQ(form().world().points, GetParam().points);
    EXPECT_EQ(rock.size_flag, GetParam().size_flag);
    EXPECT_EQ(particle(form(), first).active, world::kFalse);
    if (GetParam().points == 4) {
        // A hit on a shrunk rock destroys it, and the same object returns at full size on an edge.
        EXPECT_EQ(rock.radius, 350);
        EXPECT_TRUE(on_an_edge(rock));
        EXPECT_EQ(particle(form(), second).active, world::kFalse);
        EXPECT_EQ(test::read_points(form().display()), "0004");
    } else {
        EXPECT_EQ(rock.radius, 175);
        EXPECT_EQ(rock.x, 5000);
        EXPECT_EQ(rock.y, 4000);
        EXPECT_EQ(particle(form(), second).active, world::kTrue);
        EXPECT_EQ(test::read_points(form().display()), "0002");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, TwoShotsInOneRock,
    ::testing::Values(SecondShotCase{"InsideHalfSize", 100, 4, world::kFullSize},
                      SecondShotCase{"OutsideHalfSize", 200, 2, world::kShrunk}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleUpdate, ParticleOverlappingTwoRocksHitsOnlyTheLowerNumbered) {
    test::place_rock(form(), 3, 4000, 3000);
    test::place_rock(form(), 7, 4100, 3000);
    // A speed of its own would show any change that a hit made to this rock. The particle is 50
    // from both centres, and the search stops at rock 3.
    form().world().objects[7].vx = 3;
    const int slot = test::add_particle(form(), 4050, 3000).index;

    form().update_particles();

    EXPECT_EQ(particle(form(), slot).active, world::kFalse);
    EXPECT_EQ(form().world().points, 2);
    EXPECT_EQ(form().world().free_particles, 1);
    EXPECT_EQ(form().world().objects[3].size_flag, world::kShrunk);
    const world::Space_object& untouched = form().world().objects[7];
    EXPECT_EQ(untouched.size_flag, world::kFullSize);
    EXPECT_EQ(untouched.radius, 350);
    EXPECT_EQ(untouched.x, 4100);
    EXPECT_EQ(untouched.vx, 3);
}

struct HitDistanceCase {
    int dx, dy;
    bool hits;
};

void PrintTo(const HitDistanceCase& c, std::ostream* out) {
    *out << "dx " << c.dx << " dy " << c.dy;
}

class HitDistance : public ParticleUpdate, public ::testing::WithParamInterface<HitDistanceCase> {};

TEST_P(HitDistance, HitsOnlyStrictlyInsideTheRadius) {
    test::place_rock(form(), 1, 5000, 4000);
    const int slot = test::add_particle(form(), static_cast<std::int16_t>(5000 + GetParam().dx),
                                        static_cast<std::int16_t>(4000 + GetParam().dy))
                         .index;
    form().update_particles();
    EXPECT_EQ(particle(form(), slot).active == world::kFalse, GetParam().hits);
    EXPECT_EQ(form().world().points, GetParam().hits ? 2 : 0);
}

// Offsets of 210 and 280 lie exactly 350 away, since 44100 + 78400 = 122500 = 350 * 350, and equal
// distance is a miss. With 209 the distance is about 349.4, which hits.
INSTANTIATE_TEST_SUITE_P(
    Boundary, HitDistance,
    ::testing::Values(HitDistanceCase{350, 0, false}, HitDistanceCase{-350, 0, false},
                      HitDistanceCase{0, 350, false}, HitDistanceCase{210, -280, false},
                      HitDistanceCase{349, 0, true}, HitDistanceCase{209, -280, true},
                      HitDistanceCase{0, 0, true}));

struct OriginCase {
    const char* name;
    int x, y, vx, vy;
    bool hits;
};

void PrintTo(const OriginCase& c, std::ostream* out) {
    *out << c.name;
}

class OriginParticle : public ParticleUpdate, public ::testing::WithParamInterface<OriginCase> {};

TEST_P(OriginParticle, HitsNothingExactlyAtTheOrigin) {
    // The origin is about 141 from this centre, well inside the radius, so a miss there can come
    // only from the rule about the origin. Both coordinates must be 0 for it to apply, as the
    // cases with a single 1 show.
    test::place_rock(form(), 1, 100, 100);
    const OriginCase& c = GetParam();
    const int slot =
        test::add_particle(form(), static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y),
                           static_cast<std::int16_t>(c.vx), static_cast<std::int16_t>(c.vy))
            .index;
    form().update_particles();
    EXPECT_EQ(particle(form(), slot).active == world::kFalse, c.hits);
    EXPECT_EQ(form().world().points, c.hits ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OriginParticle,
                         ::testing::Values(OriginCase{"Resting", 0, 0, 0, 0, false},
                                           OriginCase{"Arriving", 30, 0, -30, 0, false},
                                           OriginCase{"OneTwipAside", 1, 0, 0, 0, true},
                                           OriginCase{"OnAnAxis", 0, 1, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleUpdate, UntouchedSlotZeroStaysAtTheOriginWithLifeZero) {
    test::place_rock(form(), 1, 100, 100);
    // The free count is 0, so this particle takes slot 1 and leaves slot 0 alone. It ends at 6000
    // + 3500 and 5000 + 1500 without reaching an edge, and its age frees it once.
    test::add_particle(form(), 6000, 5000, 7, 3);
    for (int update = 0; update < 500; ++update) {
        form().update_particles();
    }
    const world::Particle& untouched = particle(form(), 0);
    EXPECT_EQ(untouched.x, 0);
    EXPECT_EQ(untouched.y, 0);
    // An ordinary particle would have aged to -10 by now; a slot that was never claimed does not
    // age.
    EXPECT_EQ(untouched.life, 0);
    EXPECT_EQ(untouched.active, world::kFalse);
    EXPECT_EQ(form().world().points, 0);
    EXPECT_EQ(form().world().free_particles, 1);
}

TEST_F(ParticleUpdate, DebrisHitsAndScoresLikeAShot) {
    test::place_rock(form(), 1, 5300, 4000);
    form().explode_at(5000, 4000);

    // The piece heading right sits in slot 1 and is tested first, 280 from the centre. Its
    // neighbours are about 283 away and would hit the full-size rock, so the result depends on the
    // slot order.
    form().update_particles();

    // Only the piece heading right, now at (5020, 4000), is inside; the rock
    // then shrinks to 175 and the rest are more than that away.
    EXPECT_EQ(form().world().points, 2);
    EXPECT_EQ(form().world().free_particles, 1);
    EXPECT_EQ(particle(form(), 1).active, world::kFalse);
    EXPECT_EQ(form().world().objects[1].size_flag, world::kShrunk);
    EXPECT_EQ(test::read_points(form().display()), "0002");
}

TEST_F(ParticleUpdate, PointsStopAtTheSixteenBitLimit) {
    form().world().points = 32766;
    test::place_rock(form(), 1, 5000, 4000);
    test::add_particle(form(), 5000, 4000);
    test::add_particle(form(), 5010, 4000);

    // The first hit would bring 32766 to 32768, past the 16-bit range, and is held at 32767. The
    // second shot lies 10 from the centre of the shrunk rock, so it hits as well and must not push
    // the score further.
    form().update_particles();
    EXPECT_EQ(form().world().points, 32767);

    // The second hit sent the rock to an edge, so it has to be put back for one more hit that
    // starts from the limit itself.
    test::place_rock(form(), 1, 5000, 4000);
    test::add_particle(form(), 5000, 4000);
    form().update_particles();
    EXPECT_EQ(form().world().points, 32767);
}

} // namespace
