#include "drivers/qt/pixel_drawing.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace drivers::qt {
namespace {

QLine pixel_line(const platform::Line& line) {
    return QLine(to_pixels(line.X1), to_pixels(line.Y1), to_pixels(line.X2), to_pixels(line.Y2));
}

} // namespace

int to_pixels(float twips) {
    return static_cast<int>(std::lround(twips / platform::Form::kTwipsPerPixel));
}

QRect pixel_rect(const platform::Control& control) {
    return QRect(to_pixels(control.Left), to_pixels(control.Top), to_pixels(control.Width),
                 to_pixels(control.Height));
}

std::vector<QLine> visible_lines(const platform::Form& form, const platform::Frame* container) {
    std::vector<QLine> lines;
    for (const platform::LineArray* array : form.line_arrays()) {
        if (array->container != container) {
            continue;
        }
        for (const platform::Line& line : array->lines()) {
            if (line.Visible) {
                lines.push_back(pixel_line(line));
            }
        }
    }
    for (const platform::Form::PlacedLine& placed : form.single_lines()) {
        if (placed.container == container && placed.line->Visible) {
            lines.push_back(pixel_line(*placed.line));
        }
    }
    return lines;
}

std::vector<Dot> plotted_dots(const platform::Form& form) {
    std::vector<Dot> dots;
    dots.reserve(form.points().size());
    for (const platform::PlottedPoint& point : form.points()) {
        dots.push_back(Dot{QPoint(to_pixels(point.x), to_pixels(point.y)),
                           qRgb(point.red, point.green, point.blue)});
    }
    return dots;
}

void paint_lines(QPainter& painter, const std::vector<QLine>& lines) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void paint_dots(QPainter& painter, const std::vector<Dot>& dots) {
    constexpr int kHalf = platform::Form::kDrawWidthPixels / 2;
    for (const Dot& dot : dots) {
        painter.fillRect(dot.centre.x() - kHalf, dot.centre.y() - kHalf,
                         platform::Form::kDrawWidthPixels, platform::Form::kDrawWidthPixels,
                         QColor(dot.colour));
    }
}

} // namespace drivers::qt
