#pragma once

#include <QFont>
#include <QPalette>

namespace drivers::qt {

// The game window's look: white text on black everywhere, buttons a dark
// grey so that they stand out from the frames that hold them.
QPalette white_on_black_palette();

// DejaVu Sans at 8.25 points, the size the form's controls are laid out for.
QFont control_font();

} // namespace drivers::qt
