/*
 * Flattens a container's lines and dots into integer arrays on every sync and compares them with
 * the last ones sent. The comparison is made in pixels, so a move too small to change a pixel
 * sends nothing.
 */
#include "drivers/web/line_surface.h"

#include "drivers/web/page_calls.h"
#include "drivers/web/pixels.h"

namespace drivers::web {
namespace {

void add_line(std::vector<int>& lines, const platform::Line& line) {
    lines.insert(lines.end(),
                 {to_pixels(line.X1), to_pixels(line.Y1), to_pixels(line.X2), to_pixels(line.Y2)});
}

// Containers match by pointer, null being the form itself. Line arrays come before single lines,
// and the comparison in sync depends on that order staying stable.
std::vector<int> visible_lines(const platform::Form& form, const platform::Frame* container) {
    std::vector<int> lines;
    for (const platform::LineArray* array : form.line_arrays()) {
        if (array->container != container) {
            continue;
        }
        for (const platform::Line& line : array->lines()) {
            if (line.Visible) {
                add_line(lines, line);
            }
        }
    }
    for (const platform::Form::PlacedLine& placed : form.single_lines()) {
        if (placed.container == container && placed.line->Visible) {
            add_line(lines, *placed.line);
        }
    }
    return lines;
}

std::vector<int> plotted_dots(const platform::Form& form) {
    std::vector<int> dots;
    dots.reserve(form.points().size() * 3);
    for (const platform::PlottedPoint& point : form.points()) {
        // Each channel must fit in 0 to 255 or it spills into its neighbour: 255, 128, 0 packs to
        // 0xFF8000.
        dots.insert(dots.end(), {to_pixels(point.x), to_pixels(point.y),
                                 (point.red << 16) | (point.green << 8) | point.blue});
    }
    return dots;
}

} // namespace

void LineSurface::sync(const platform::Form& form) {
    std::vector<int> lines = visible_lines(form, frame_);
    std::vector<int> dots = frame_ == nullptr ? plotted_dots(form) : std::vector<int>{};
    // Both start empty, so a surface with nothing to draw stays silent, while one that becomes
    // empty still sends zero counts.
    if (lines == lines_ && dots == dots_) {
        return;
    }
    lines_ = std::move(lines);
    dots_ = std::move(dots);
    voidrift_page_draw(index_, lines_.data(), static_cast<int>(lines_.size() / 4), dots_.data(),
                       static_cast<int>(dots_.size() / 3));
}

} // namespace drivers::web
