#pragma once

#include <QColor>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <vector>

#include "platform/form.h"

class QPainter;

namespace drivers::qt {

// Twips to logical pixels; Qt's device pixel ratio takes it from there.
int to_pixels(float twips);
// Where a control's widget goes inside its container's widget.
QRect pixel_rect(const platform::Control& control);

// The visible lines one container (the form itself for nullptr, or a frame)
// shows, in pixels relative to that container.
std::vector<QLine> visible_lines(const platform::Form& form, const platform::Frame* container);

// A plotted point as the window shows it.
struct Dot {
    QPoint centre;
    QRgb colour;
    bool operator==(const Dot&) const = default;
};
std::vector<Dot> plotted_dots(const platform::Form& form);

// Lines are solid white and one logical pixel wide.
void paint_lines(QPainter& painter, const std::vector<QLine>& lines);
// Dots are drawn Form::kDrawWidthPixels wide.
void paint_dots(QPainter& painter, const std::vector<Dot>& dots);

} // namespace drivers::qt
