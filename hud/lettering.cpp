/*
 * Builds capital letters from straight lines: a letter's strokes are looked up on a small unit
 * grid, then scaled and shifted into the wanted box. Shape and size stay apart, so a letter can be
 * redrawn in strokes_of without touching the arithmetic in letter_strokes.
 */
#include "hud/lettering.h"

namespace hud {
namespace {

// Strokes in units of the box: x in 0..1 across, y in 0..2 down (the
// mid-line at 1), so the grid matches a digit cell.
struct Stroke {
    float x1, y1, x2, y2;
};

constexpr Stroke kLeft{0, 0, 0, 2};
constexpr Stroke kRight{1, 0, 1, 2};
constexpr Stroke kTop{0, 0, 1, 0};
constexpr Stroke kUpperLeft{0, 0, 0, 1};
constexpr Stroke kUpperRight{1, 0, 1, 1};
constexpr Stroke kMiddle{0, 1, 1, 1};
constexpr Stroke kLowerRight{1, 1, 1, 2};
constexpr Stroke kBottom{0, 2, 1, 2};

std::vector<Stroke> strokes_of(char letter) {
    switch (letter) {
        case 'A': return {kLeft, kRight, kTop, kMiddle};
        case 'C': return {kLeft, kTop, kBottom};
        case 'D':
            // The two right-hand corners are cut off, which tells D from O.
            return {kLeft,
                    {0, 0, 0.75f, 0},
                    {0.75f, 0, 1, 0.5f},
                    {1, 0.5f, 1, 1.5f},
                    {1, 1.5f, 0.75f, 2},
                    {0.75f, 2, 0, 2}};
        case 'E': return {kLeft, kTop, kMiddle, kBottom};
        case 'F': return {kLeft, kTop, kMiddle};
        case 'H': return {kLeft, kRight, kMiddle};
        // The single stroke lies on the left border of the box, so the next letter can stand
        // closer.
        case 'I': return {kLeft};
        case 'L': return {kLeft, kBottom};
        case 'N': return {kLeft, kRight, {0, 0, 1, 2}};
        case 'O': return {kLeft, kRight, kTop, kBottom};
        case 'P': return {kLeft, kTop, kMiddle, kUpperRight};
        case 'R': return {kLeft, kTop, kMiddle, kUpperRight, {0, 1, 1, 2}};
        // The same five strokes as the digit 5.
        case 'S': return {kTop, kUpperLeft, kMiddle, kLowerRight, kBottom};
        // Shaped like a small t: the crossbar is the middle stroke, not the top one.
        case 'T': return {kLeft, kMiddle, kBottom};
        case 'V': return {kLeft, {1, 0, 0, 2}};
        case 'Y': return {kUpperLeft, kMiddle, kRight};
        default: return {};
    }
}

} // namespace

std::vector<platform::Line> letter_strokes(char letter, float left, float top, float scale) {
    const float width = kBoxWidth * scale;
    // Half the height, because the grid's y runs to 2: at scale 1 with top 480, y = 1 gives 600
    // and y = 2 gives 720.
    const float half_height = kBoxHeight / 2 * scale;
    std::vector<platform::Line> lines;
    for (const Stroke& stroke : strokes_of(letter)) {
        lines.push_back(platform::Line{left + stroke.x1 * width, top + stroke.y1 * half_height,
                                       left + stroke.x2 * width, top + stroke.y2 * half_height,
                                       true});
    }
    return lines;
}

} // namespace hud
