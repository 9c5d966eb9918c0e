/*
 * Turns a form's lines and plotted points, held in twips, into the whole-pixel values a driver
 * draws.
 */
#include "platform/picture.h"

#include <cmath>

namespace platform {
namespace {

PixelLine pixel_line(const Line& line) {
    return PixelLine{to_pixels(line.X1), to_pixels(line.Y1), to_pixels(line.X2),
                     to_pixels(line.Y2)};
}

} // namespace

int to_pixels(float twips) {
    // Halves round away from zero: 2.5 pixels become 3, and -2.5 become -3.
    return static_cast<int>(std::lround(twips / Form::kTwipsPerPixel));
}

std::vector<PixelLine> visible_lines(const Form& form, const Frame* container) {
    std::vector<PixelLine> lines;
    for (const LineArray* array : form.line_arrays()) {
        // Containers match by address, so a null container picks the lines placed on the form
        // itself.
        if (array->container != container) {
            continue;
        }
        for (const Line& line : array->lines()) {
            if (line.Visible) {
                lines.push_back(pixel_line(line));
            }
        }
    }
    // Lines outside the arrays come after all the array lines in the result.
    for (const Form::PlacedLine& placed : form.single_lines()) {
        if (placed.container == container && placed.line->Visible) {
            lines.push_back(pixel_line(*placed.line));
        }
    }
    return lines;
}

std::vector<PixelDot> plotted_dots(const Form& form) {
    std::vector<PixelDot> dots;
    dots.reserve(form.points().size());
    for (const PlottedPoint& point : form.points()) {
        // Red 0x12, green 0x34 and blue 0x56 pack into 0x123456.
        dots.push_back(PixelDot{
            to_pixels(point.x), to_pixels(point.y),
            (std::uint32_t{point.red} << 16U) | (std::uint32_t{point.green} << 8U) | point.blue});
    }
    return dots;
}

} // namespace platform
