#pragma once

#include <QLine>
#include <QRect>
#include <vector>

#include "platform/picture.h"

class QPainter;

namespace drivers::qt {

// Where a control's widget goes inside its container's widget.
QRect pixel_rect(const platform::Control& control);

std::vector<QLine> to_qt_lines(const std::vector<platform::PixelLine>& lines);

// Lines are solid white and one logical pixel wide.
void paint_lines(QPainter& painter, const std::vector<QLine>& lines);
// Dots are drawn platform::Form::kDrawWidthPixels wide.
void paint_dots(QPainter& painter, const std::vector<platform::PixelDot>& dots);

} // namespace drivers::qt
