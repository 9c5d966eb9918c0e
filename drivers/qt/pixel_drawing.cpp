/*
 * Converts the form's geometry into Qt's types and paints its lines and dots with a painter the
 * caller has opened.
 */
#include "drivers/qt/pixel_drawing.h"

#include <QColor>
#include <QPainter>
#include <QPen>

namespace drivers::qt {

QRect pixel_rect(const platform::Control& control) {
    return QRect(platform::to_pixels(control.Left), platform::to_pixels(control.Top),
                 platform::to_pixels(control.Width), platform::to_pixels(control.Height));
}

std::vector<QLine> to_qt_lines(const std::vector<platform::PixelLine>& lines) {
    std::vector<QLine> qt_lines;
    qt_lines.reserve(lines.size());
    for (const platform::PixelLine& line : lines) {
        qt_lines.emplace_back(line.x1, line.y1, line.x2, line.y2);
    }
    return qt_lines;
}

void paint_lines(QPainter& painter, const std::vector<QLine>& lines) {
    // Smoothing would spread slanted lines over neighbouring pixels in shades of grey.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void paint_dots(QPainter& painter, const std::vector<platform::PixelDot>& dots) {
    constexpr int kWidth = platform::Form::kDrawWidthPixels;
    // Centres the square on the dot; the division rounds down, so a width of 3 would cover x - 1
    // to x + 1.
    constexpr int kHalf = kWidth / 2;
    for (const platform::PixelDot& dot : dots) {
        // The top byte is set to full opacity: 0x00ff00 becomes 0xff00ff00, solid green.
        painter.fillRect(dot.x - kHalf, dot.y - kHalf, kWidth, kWidth,
                         QColor(static_cast<QRgb>(0xff000000U | dot.rgb)));
    }
}

} // namespace drivers::qt
