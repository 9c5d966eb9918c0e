/*
 * Shows points and lives as seven-segment digits beside words drawn in strokes. The constructor
 * lays out the lines once; after that redraw splits the two numbers into decimal digits, and
 * draw_cell switches the segments of a cell on or off without moving them. The seven segment
 * arrays are indexed by cell, so a cell number must mean the same place in kCellCorners, in those
 * arrays and in the calls made by redraw.
 */
#include "hud/points_display.h"

#include <array>
#include <string_view>

#include "hud/lettering.h"

namespace hud {
namespace {

struct CellCorner {
    float left, top;
};

// Neighbouring digits start 240 apart, twice the box width, which leaves a gap as wide as a digit.
constexpr std::array<CellCorner, PointsDisplay::kCellCount> kCellCorners{{
    {2280, 480}, // points, units
    {2040, 480}, // tens
    {1800, 480}, // hundreds
    {1560, 480}, // thousands
    {1560, 840}, // lives, units
    {1320, 840}, // lives, tens
}};

struct Word {
    std::string_view letters;
    float top;
    // Left edge of each letter's box; narrow letters (I) take half a step.
    std::array<float, 10> lefts;
};

// A word shorter than ten letters leaves the rest of its lefts at zero; the constructor stops at
// the letter count and does not read them. A word of more than ten letters would need a longer
// array.
const std::array<Word, 3> kWords{{
    {"HYPERSPACE", 120, {120, 360, 600, 840, 1080, 1320, 1560, 1800, 2040, 2280}},
    {"POINTS", 480, {120, 360, 600, 720, 960, 1200}},
    {"LIVES", 840, {120, 360, 480, 720, 960}},
}};

// Which segments each digit lights: top, upper-left, upper-right, middle,
// lower-left, lower-right, bottom.
constexpr std::array<std::array<bool, 7>, 10> kDigitSegments{{
    {true, true, true, false, true, true, true},     // 0
    {false, false, true, false, false, true, false}, // 1
    {true, false, true, true, true, false, true},    // 2
    {true, false, true, true, false, true, true},    // 3
    {false, true, true, true, false, true, false},   // 4
    {true, true, false, true, false, true, true},    // 5
    {true, true, false, true, true, true, true},     // 6
    {true, false, true, false, false, true, false},  // 7
    {true, true, true, true, true, true, true},      // 8
    {true, true, true, true, false, true, true},     // 9
}};

} // namespace

PointsDisplay::PointsDisplay() {
    for (int cell = 0; cell < kCellCount; ++cell) {
        const float l = kCellCorners[cell].left;
        const float t = kCellCorners[cell].top;
        const float r = l + kBoxWidth;
        const float m = t + kBoxHeight / 2;
        const float b = t + kBoxHeight;
        SevenS_top(cell) = {l, t, r, t, true};
        SevenS_TopLeft(cell) = {l, t, l, m, true};
        SevenS_topright(cell) = {r, t, r, m, true};
        SevenS_middle(cell) = {l, m, r, m, true};
        SevenS_bottomleft(cell) = {l, m, l, b, true};
        SevenS_bottomRight(cell) = {r, m, r, b, true};
        SevenS_bottom(cell) = {l, b, r, b, true};
    }
    // The strokes are gathered first because the line array is sized from their number.
    std::vector<platform::Line> strokes;
    for (const Word& word : kWords) {
        for (std::size_t i = 0; i < word.letters.size(); ++i) {
            for (const platform::Line& stroke :
                 letter_strokes(word.letters[i], word.lefts[i], word.top)) {
                strokes.push_back(stroke);
            }
        }
    }
    lettering = platform::LineArray(static_cast<int>(strokes.size()));
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        lettering(static_cast<int>(i)) = strokes[i];
    }
}

void PointsDisplay::add_to(platform::Form& form) {
    for (platform::LineArray* segments :
         {&SevenS_top, &SevenS_TopLeft, &SevenS_topright, &SevenS_middle, &SevenS_bottomleft,
          &SevenS_bottomRight, &SevenS_bottom, &lettering}) {
        form.add(*segments);
    }
}

void PointsDisplay::redraw(std::int16_t points, std::int16_t lives) {
    // Repeated subtraction, as the readout always did: the thousands count is
    // not reduced, so from 10000 points on the leftmost cell keeps its 9.
    int units = points;
    int tens = 0;
    int hundreds = 0;
    int thousands = 0;
    // 1234 takes 123 rounds and ends as units 4, tens 3, hundreds 2, thousands 1. A carry is
    // settled as soon as it arises, so tens and hundreds are back within 0..9 after each round.
    while (units > 9) {
        units -= 10;
        ++tens;
        while (tens > 9) {
            tens -= 10;
            ++hundreds;
            while (hundreds > 9) {
                hundreds -= 10;
                ++thousands;
            }
        }
    }
    draw_cell(0, units);
    draw_cell(1, tens);
    draw_cell(2, hundreds);
    // At 10000 points the count is 10, which draw_cell turns away, leaving the cell as it was.
    draw_cell(3, thousands);

    int life_units = lives;
    int life_tens = 0;
    while (life_units > 9) {
        life_units -= 10;
        ++life_tens;
        // There is no cell for hundreds of lives, so they are dropped: 123 lives show as 23.
        while (life_tens > 9) {
            life_tens -= 10;
        }
    }
    draw_cell(4, life_units);
    draw_cell(5, life_tens);
}

void PointsDisplay::draw_cell(int cell, int value) {
    // A value that is not a single digit leaves the cell's earlier segments showing rather than
    // blanking it. The test also keeps the table index in range, since a negative number passes
    // through the loops of redraw unreduced.
    if (value < 0 || value > 9) {
        return;
    }
    const std::array<bool, 7>& lit = kDigitSegments[static_cast<std::size_t>(value)];
    // These entries follow the column order of kDigitSegments. A 7 lights entries 0, 2 and 5: the
    // top and both right-hand segments.
    SevenS_top(cell).Visible = lit[0];
    SevenS_TopLeft(cell).Visible = lit[1];
    SevenS_topright(cell).Visible = lit[2];
    SevenS_middle(cell).Visible = lit[3];
    SevenS_bottomleft(cell).Visible = lit[4];
    SevenS_bottomRight(cell).Visible = lit[5];
    SevenS_bottom(cell).Visible = lit[6];
}

} // namespace hud
