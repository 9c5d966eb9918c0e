#pragma once

#include <array>
#include <string>

#include "hud/points_display.h"

namespace test {

// Reads a seven-segment cell back as a player would: the digit whose lit
// segments it shows, or '?' for a pattern that is no digit (all eight
// segments stay lit before the first redraw, which reads as '8').
inline char read_cell(const hud::PointsDisplay& display, int cell) {
    // Lit segments, in the order top, upper-left, upper-right, middle,
    // lower-left, lower-right, bottom.
    static constexpr std::array<const char*, 10> kDigits{"1110111", "0010010", "1011101", "1011011",
                                                         "0111010", "1101011", "1101111", "1010010",
                                                         "1111111", "1111011"};
    std::string lit;
    for (const platform::LineArray* segment :
         {&display.SevenS_top, &display.SevenS_TopLeft, &display.SevenS_topright,
          &display.SevenS_middle, &display.SevenS_bottomleft, &display.SevenS_bottomRight,
          &display.SevenS_bottom}) {
        lit += (*segment)(cell).Visible ? '1' : '0';
    }
    for (std::size_t digit = 0; digit < kDigits.size(); ++digit) {
        if (lit == kDigits[digit]) {
            return static_cast<char>('0' + digit);
        }
    }
    return '?';
}

// The four points cells, thousands first, as the screen shows them.
inline std::string read_points(const hud::PointsDisplay& display) {
    return {read_cell(display, 3), read_cell(display, 2), read_cell(display, 1),
            read_cell(display, 0)};
}

// The two lives cells, tens first.
inline std::string read_lives(const hud::PointsDisplay& display) {
    return {read_cell(display, 5), read_cell(display, 4)};
}

} // namespace test
