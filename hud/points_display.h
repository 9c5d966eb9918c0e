#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "platform/form.h"

namespace hud {

// The heads-up display in the window's top-left corner: the words
// HYPERSPACE, POINTS and LIVES, a four-cell seven-segment readout of the
// points and a two-cell readout of the spare lives.
class PointsDisplay {
public:
    static constexpr int kCellCount = 6;

    PointsDisplay();
    // Lays the display out on the form.
    void add_to(platform::Form& form);

    // Splits both values into decimal digits and sets every cell whose digit
    // is 0..9; a cell whose count falls outside that range keeps what it shows.
    void redraw(std::int16_t points, std::int16_t lives);

    // The seven segments of every cell, indexed by cell number: 0..3 are the
    // points from the units up, 4 and 5 the lives' units and tens.
    platform::LineArray SevenS_top{kCellCount};
    platform::LineArray SevenS_TopLeft{kCellCount};
    platform::LineArray SevenS_topright{kCellCount};
    platform::LineArray SevenS_middle{kCellCount};
    platform::LineArray SevenS_bottomleft{kCellCount};
    platform::LineArray SevenS_bottomRight{kCellCount};
    platform::LineArray SevenS_bottom{kCellCount};

    // The 73 strokes of the three words; nothing changes them.
    platform::LineArray lettering{0};

private:
    void draw_cell(int cell, int value);
};

} // namespace hud
