/*
 * Checks how draw_object turns an object's outline into lines on the form. Each segment's two end
 * points are placed around the object's position at their own angle and radius, and the object's
 * spin is added to its angle after each segment. The tests pass outlines as text, four numbers a
 * segment: angle, radius, angle, radius. They set the object's fields first, draw it by index, 0
 * for the craft and 1 for the first rock, then read back the lines or the angle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "tests/unit/test_game.h"

namespace {

constexpr float kTolerance = 1e-3f;

// Callers count segments from 1. A segment holds only the index of its line in the form's Vertex
// array, so the coordinates are read from there after a draw.
const platform::Line& line_of(game::Form1& form, const world::Space_object& object, int segment) {
    return form.Vertex()(object.segments[static_cast<std::size_t>(segment)].vertex_index);
}

// Direction of a point seen from (x, y), in degrees 0..360 with y downwards.
double bearing(float x, float y, float from_x, float from_y) {
    // atan2 gives -180..180, so a point straight above, with a smaller y, comes out as -90 and is
    // returned as 270.
    const double degrees = std::atan2(y - from_y, x - from_x) * 180.0 / std::numbers::pi;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

TEST(OutlineDrawing, EndPointsFollowTheHeadingWithYDownwards) {
    test::TestGame game("0,200,180,200:90,100,0,50:");
    world::Space_object& craft = game.craft();
    craft.x = 500;
    craft.y = 400;
    struct Placement {
        float angle;
        float x1, y1, x2, y2;
    };
    // At 270 the point at outline angle 0 goes straight up.
    const Placement placements[] = {
        {270, 500, 200, 500, 600},
        {0, 700, 400, 300, 400},
        {90, 500, 600, 500, 200},
        {180, 300, 400, 700, 400},
    };
    // The angle is set anew before each draw because drawing adds the spin to it. At 0 the first
    // point lies at x = 500 + 200 = 700; at 90 it lies at y = 400 + 200 = 600.
    for (const Placement& expected : placements) {
        craft.angle = expected.angle;
        game.form->draw_object(0);
        const platform::Line& line = line_of(*game.form, craft, 1);
        EXPECT_TRUE(line.Visible);
        EXPECT_NEAR(line.X1, expected.x1, kTolerance) << "angle " << expected.angle;
        EXPECT_NEAR(line.Y1, expected.y1, kTolerance) << "angle " << expected.angle;
        EXPECT_NEAR(line.X2, expected.x2, kTolerance) << "angle " << expected.angle;
        EXPECT_NEAR(line.Y2, expected.y2, kTolerance) << "angle " << expected.angle;
    }

    // Each end point takes its own angle and radius.
    craft.angle = 0;
    game.form->draw_object(0);
    const platform::Line& second = line_of(*game.form, craft, 2);
    // The pair 90,100 lands 100 below the centre, and 0,50 lands 50 to its right.
    EXPECT_NEAR(second.X1, 500, kTolerance);
    EXPECT_NEAR(second.Y1, 500, kTolerance);
    EXPECT_NEAR(second.X2, 550, kTolerance);
    EXPECT_NEAR(second.Y2, 400, kTolerance);
}

// The turn comes after every segment, so a spinning rock's segments each lie
// one spin further round than the one before.
TEST(OutlineDrawing, SpinningRockTurnsOncePerSegment) {
    std::string eight_spokes;
    // The eight segments are identical, so any difference between their drawn lines comes from the
    // turning alone.
    for (int s = 0; s < 8; ++s) {
        eight_spokes += "0,300,90,300:";
    }
    test::TestGame game(test::kShipOutline, eight_spokes);
    world::Space_object& rock = game.rock(1);
    rock.x = 3000;
    rock.y = 3000;
    rock.angle = 10;
    rock.spin = 0.5f;

    game.form->draw_object(1);
    // Eight turns of 0.5 take 10 to 14, but the eighth line is drawn before the last turn, at
    // 13.5.
    EXPECT_FLOAT_EQ(rock.angle, 14.0f);
    for (int s = 1; s <= 8; ++s) {
        const platform::Line& line = line_of(*game.form, rock, s);
        const double heading = 10 + 0.5 * (s - 1);
        EXPECT_NEAR(bearing(line.X1, line.Y1, 3000, 3000), heading, 1e-3) << "segment " << s;
        EXPECT_NEAR(bearing(line.X2, line.Y2, 3000, 3000), heading + 90, 1e-3) << "segment " << s;
    }
    const platform::Line& first = line_of(*game.form, rock, 1);
    const platform::Line& eighth = line_of(*game.form, rock, 8);
    // Seven turns separate the two lines, and both bearings are far from the jump between 360 and
    // 0, so plain subtraction is enough.
    EXPECT_NEAR(bearing(eighth.X1, eighth.Y1, 3000, 3000) - bearing(first.X1, first.Y1, 3000, 3000),
                3.5, 1e-3);
}

struct TurnCase {
    const char* name;
    float angle;
    float spin;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const TurnCase& c, std::ostream* out) {
    *out << c.name;
}

class AngleAfterDraw : public testing::TestWithParam<TurnCase> {};

// After each turn the angle is brought into 0..360, both ends included.
TEST_P(AngleAfterDraw, IsBroughtIntoZeroToThreeSixty) {
    const TurnCase& turn = GetParam();
    // A single segment means a single turn, so the spin is added just once per draw.
    test::TestGame game("0,200,180,200:");
    game.craft().angle = turn.angle;
    game.craft().spin = turn.spin;
    game.form->draw_object(0);
    // A tolerance is needed because 359.8 has no exact float value, so the wrapped sum is only
    // close to 0.3.
    EXPECT_NEAR(game.craft().angle, turn.expected, 1e-4);
}

// The wrap must repeat: -725 needs 360 added three times to reach 355, and 725 needs it taken off
// twice to reach 5. Exactly 360 is kept and does not become 0.
INSTANTIATE_TEST_SUITE_P(
    OutlineDrawing, AngleAfterDraw,
    testing::Values(TurnCase{"PastFullTurn", 359.8f, 0.5f, 0.3f},
                    TurnCase{"ExactlyFullTurnStays", 359.5f, 0.5f, 360.0f},
                    TurnCase{"FullTurnWithoutSpinStays", 360.0f, 0.0f, 360.0f},
                    TurnCase{"SteeredBelowZero", -5.0f, 0.0f, 355.0f},
                    TurnCase{"SteeredBelowZeroMoreThanOnce", -725.0f, 0.0f, 355.0f},
                    TurnCase{"SteeredPastFullTurnMoreThanOnce", 725.0f, 0.0f, 5.0f},
                    TurnCase{"ZeroStays", 0.0f, 0.0f, 0.0f}),
    [](const testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST(OutlineDrawing, ObjectWithoutSegmentsIsNeitherDrawnNorTurned) {
    test::TestGame game("", test::kRockOutline);
    ASSERT_EQ(game.craft().segment_count, 0);
    // This angle is outside 0..360, so the check below also shows that without segments the wrap
    // is skipped along with the spin.
    game.craft().angle = -5.0f;
    game.craft().spin = 0.5f;
    // A copy, not a reference: drawing writes to the form's own lines, and a reference would
    // compare them with themselves.
    const std::vector<platform::Line> before = game.form->Vertex().lines();

    game.form->draw_object(0);

    EXPECT_EQ(game.craft().angle, -5.0f);
    const std::vector<platform::Line>& after = game.form->Vertex().lines();
    // Fatal, because the loop uses one index for both vectors.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t v = 0; v < after.size(); ++v) {
        EXPECT_EQ(after[v].Visible, before[v].Visible) << "line " << v;
        EXPECT_EQ(after[v].X1, before[v].X1) << "line " << v;
    }
}

} // namespace
