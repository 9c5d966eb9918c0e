/*
 * Checks the score panel as drawn lines: the fixed lettering, the position of the seven-segment
 * cells, and the digits they show for given points and lives. The expected lettering is rebuilt
 * from a stroke table and compared with the real lines as a sorted list of end points. The digit
 * tests write points and lives into the world, redraw, and read the text back from the segments. A
 * redraw can leave a cell as it was, so the order of the values shown is part of a case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/unit/seven_segment_reading.h"
#include "tests/unit/test_game.h"

namespace {

using Segment = std::tuple<float, float, float, float>;

// A line as its two end points, the lower one first, so that the direction
// it was drawn in does not matter.
Segment normalised(float x1, float y1, float x2, float y2) {
    // Ends are ordered by x, then by y, so a vertical line starts at its smaller y and a slanted
    // one at its left end. The V's diagonal, drawn from the upper right to the lower left,
    // therefore comes out with the larger y first.
    if (std::tie(x2, y2) < std::tie(x1, y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    return {x1, y1, x2, y2};
}

enum class Stroke {
    kLeft,
    kRight,
    kTop,
    kUpperLeft,
    kUpperRight,
    kMiddle,
    kLowerRight,
    kBottom,
    kDiagonalN,
    kDiagonalR,
    kDiagonalV
};

// Gives a stroke's line for a letter whose top left corner is (l, t). A letter fills a box 120
// wide and 240 high, with its middle bar at half height. The coordinates are whole numbers that a
// float holds exactly, so the tests can compare them with plain equality.
Segment stroke_at(Stroke stroke, float l, float t) {
    const float r = l + 120;
    const float m = t + 120;
    const float b = t + 240;
    switch (stroke) {
        case Stroke::kLeft: return normalised(l, t, l, b);
        case Stroke::kRight: return normalised(r, t, r, b);
        case Stroke::kTop: return normalised(l, t, r, t);
        case Stroke::kUpperLeft: return normalised(l, t, l, m);
        case Stroke::kUpperRight: return normalised(r, t, r, m);
        case Stroke::kMiddle: return normalised(l, m, r, m);
        case Stroke::kLowerRight: return normalised(r, m, r, b);
        case Stroke::kBottom: return normalised(l, b, r, b);
        case Stroke::kDiagonalN: return normalised(l, t, r, b);
        case Stroke::kDiagonalR: return normalised(l, m, r, b);
        case Stroke::kDiagonalV: return normalised(r, t, l, b);
    }
    return {};
}

// Lists the strokes that make up a letter in this lettering, where T is a left upright with a
// middle and a bottom bar. A letter that is not in the table gives no strokes, which then shows as
// a wrong count for its word.
std::vector<Stroke> strokes_of(char letter) {
    using enum Stroke;
    switch (letter) {
        case 'A': return {kLeft, kRight, kTop, kMiddle};
        case 'C': return {kLeft, kTop, kBottom};
        case 'E': return {kLeft, kTop, kMiddle, kBottom};
        case 'H': return {kLeft, kRight, kMiddle};
        case 'I': return {kLeft};
        case 'L': return {kLeft, kBottom};
        case 'N': return {kLeft, kRight, kDiagonalN};
        case 'O': return {kLeft, kRight, kTop, kBottom};
        case 'P': return {kLeft, kTop, kMiddle, kUpperRight};
        case 'R': return {kLeft, kTop, kMiddle, kUpperRight, kDiagonalR};
        case 'S': return {kTop, kUpperLeft, kMiddle, kLowerRight, kBottom};
        case 'T': return {kLeft, kMiddle, kBottom};
        case 'V': return {kLeft, kDiagonalV};
        case 'Y': return {kUpperLeft, kMiddle, kRight};
        default: return {};
    }
}

// One word of the lettering: lefts holds the left edge of each letter in turn, so it must be as
// long as letters. strokes is the total written down separately, as a check on the stroke table.
struct Word {
    std::string letters;
    float top;
    std::vector<float> lefts;
    std::size_t strokes;
};

const std::vector<Word> kWords{
    {"HYPERSPACE", 120, {120, 360, 600, 840, 1080, 1320, 1560, 1800, 2040, 2280}, 39},
    {"POINTS", 480, {120, 360, 600, 720, 960, 1200}, 20},
    {"LIVES", 840, {120, 360, 480, 720, 960}, 14},
};

class PointsDisplay : public ::testing::Test {
protected:
    hud::PointsDisplay& display() { return game.form->display(); }
    // Sets both values, redraws and returns the two readings as "points lives", such as "0150 03".
    // Both values must fit in 16 bits. The cells keep their state between calls, so a second call
    // shows what a redraw leaves behind.
    std::string shows(int points, int lives) {
        game.form->world().points = static_cast<std::int16_t>(points);
        game.form->world().lives = static_cast<std::int16_t>(lives);
        game.form->redraw_points();
        return test::read_points(display()) + " " + test::read_lives(display());
    }

    test::TestGame game;
};

TEST_F(PointsDisplay, LetteringHasTheSeventyThreeStrokesOfTheThreeWords) {
    std::vector<Segment> actual;
    for (const platform::Line& line : display().lettering.lines()) {
        EXPECT_TRUE(line.Visible);
        actual.push_back(normalised(line.X1, line.Y1, line.X2, line.Y2));
    }
    std::vector<Segment> expected;
    for (const Word& word : kWords) {
        SCOPED_TRACE(word.letters);
        std::size_t strokes = 0;
        for (std::size_t i = 0; i < word.letters.size(); ++i) {
            for (Stroke stroke : strokes_of(word.letters[i])) {
                expected.push_back(stroke_at(stroke, word.lefts[i], word.top));
                ++strokes;
            }
        }
        EXPECT_EQ(strokes, word.strokes);
        // Rows are 240 high and start 360 apart, so they do not overlap and a line counts for one
        // word only. The test also holds for the V's diagonal, whose first y is the row's bottom
        // and whose second is its top.
        const auto in_row = [&word](const Segment& s) {
            return std::get<1>(s) >= word.top && std::get<3>(s) <= word.top + 240;
        };
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(actual.begin(), actual.end(), in_row)),
                  word.strokes);
    }
    ASSERT_EQ(actual.size(), 73u);
    // The order of drawing does not matter, so both lists are sorted. Duplicates stay in, so a
    // stroke drawn twice in place of another is still noticed.
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(actual, expected);
}

TEST_F(PointsDisplay, FortyTwoSegmentLinesSitInTheirCells) {
    // Cells run from right to left: 0 to 3 are the points, starting with the units at 2280, and 4
    // and 5 are the units and tens of the lives in the lower row.
    const std::array<std::pair<float, float>, 6> corners{
        {{2280, 480}, {2040, 480}, {1800, 480}, {1560, 480}, {1560, 840}, {1320, 840}}};
    for (int cell = 0; cell < 6; ++cell) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        const auto [l, t] = corners[static_cast<std::size_t>(cell)];
        const std::vector<std::pair<const platform::LineArray*, Segment>> segments{
            {&display().SevenS_top, {l, t, l + 120, t}},
            {&display().SevenS_TopLeft, {l, t, l, t + 120}},
            {&display().SevenS_topright, {l + 120, t, l + 120, t + 120}},
            {&display().SevenS_middle, {l, t + 120, l + 120, t + 120}},
            {&display().SevenS_bottomleft, {l, t + 120, l, t + 240}},
            {&display().SevenS_bottomRight, {l + 120, t + 120, l + 120, t + 240}},
            {&display().SevenS_bottom, {l, t + 240, l + 120, t + 240}},
        };
        for (const auto& [array, expected] : segments) {
            ASSERT_EQ(array->count(), 6);
            const platform::Line& line = (*array)(cell);
            // Unlike the lettering, these lines are compared as they stand, so their direction
            // matters too.
            EXPECT_EQ(Segment(line.X1, line.Y1, line.X2, line.Y2), expected);
        }
    }
}

TEST_F(PointsDisplay, EveryCellDrawsEveryDigitFromTheSegmentTable) {
    for (int digit = 0; digit <= 9; ++digit) {
        // Repeats one digit in all six cells: 7 gives 7777 points and 77 lives. The largest
        // values, 9999 and 99, still fit the four and two cells.
        shows(digit * 1111, digit * 11);
        for (int cell = 0; cell < 6; ++cell) {
            EXPECT_EQ(test::read_cell(display(), cell), '0' + digit)
                << "digit " << digit << " in cell " << cell;
        }
    }
}

TEST_F(PointsDisplay, StartOfTheGameReadsNoPointsAndThreeLives) {
    EXPECT_EQ(test::read_points(display()), "0000");
    EXPECT_EQ(test::read_lives(display()), "03");
}

struct ReadoutCase {
    const char* name;
    std::vector<std::pair<int, int>> shown; // points and lives, in order
    const char* reads;
};

void PrintTo(const ReadoutCase& c, std::ostream* out) {
    *out << c.name;
}

class Readout : public PointsDisplay, public ::testing::WithParamInterface<ReadoutCase> {};

TEST_P(Readout, ShowsTheDigitsItCan) {
    std::string last;
    // Only the last reading is checked; the earlier ones set up what the cells hold. After 9999,
    // showing 10000 clears the three lower digits but leaves the thousands at 9, giving "9000".
    // After 12 lives, -1 sets the tens to 0 and leaves the units at 2.
    for (const auto& [points, lives] : GetParam().shown) {
        last = shows(points, lives);
    }
    EXPECT_EQ(last, GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Readout,
    ::testing::Values(ReadoutCase{"Six", {{6, 3}}, "0006 03"},
                      ReadoutCase{"OneFifty", {{150, 3}}, "0150 03"},
                      ReadoutCase{"JustBelowTenThousand", {{9999, 3}}, "9999 03"},
                      ReadoutCase{"TenThousandKeepsThousands", {{9999, 3}, {10000, 3}}, "9000 03"},
                      ReadoutCase{
                          "PastTenThousand", {{1234, 3}, {10000, 3}, {12346, 3}}, "1346 03"},
                      ReadoutCase{"NoLivesLeft", {{0, 0}}, "0000 00"},
                      ReadoutCase{"MinusOneLifeLeavesUnits", {{0, 12}, {0, -1}}, "0000 02"},
                      ReadoutCase{"TenLives", {{0, 10}}, "0000 10"},
                      ReadoutCase{"FortySevenLives", {{0, 47}}, "0000 47"},
                      ReadoutCase{"NinetyNineLives", {{0, 99}}, "0000 99"},
                      ReadoutCase{"HundredLives", {{0, 100}}, "0000 00"},
                      ReadoutCase{"HundredTwentyThreeLives", {{0, 123}}, "0000 23"},
                      ReadoutCase{"MostLives", {{0, 32767}}, "0000 67"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
