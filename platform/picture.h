#pragma once

#include <cstdint>
#include <vector>

#include "platform/form.h"

namespace platform {

// What a driver draws of a form, in logical pixels: the lines of one
// container and, for the form itself, the plotted dots. Every driver draws
// from this, so the windows and the page round twips alike.

// Twips to logical pixels, to the nearest; the device pixel ratio takes it
// from there.
int to_pixels(float twips);

struct PixelLine {
    int x1;
    int y1;
    int x2;
    int y2;
    bool operator==(const PixelLine&) const = default;
};

// A plotted point: its centre and its colour as 0xRRGGBB.
struct PixelDot {
    int x;
    int y;
    std::uint32_t rgb;
    bool operator==(const PixelDot&) const = default;
};

// The visible lines one container (the form itself for nullptr, or a frame)
// shows, in pixels relative to that container.
std::vector<PixelLine> visible_lines(const Form& form, const Frame* container);

std::vector<PixelDot> plotted_dots(const Form& form);

} // namespace platform
