#pragma once

#include <Qt>

namespace drivers::qt {

// The form's key code for a Qt key. Keys the game knows by code keep it;
// letters and digits send their capital ASCII code; every other key sends 0,
// because Qt codes for punctuation (% & ' and the left parenthesis) are the
// same numbers as the arrow keys.
int form_key_code(int qt_key);

// Shift state as the form's key events carry it: 1 Shift, 2 Ctrl, 4 Alt.
int form_shift_state(Qt::KeyboardModifiers modifiers);

} // namespace drivers::qt
