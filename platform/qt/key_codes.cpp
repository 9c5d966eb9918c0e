/*
 * Translates Qt's keys and modifiers into the form's key codes and shift bits, keeping no state
 * between calls.
 */
#include "platform/qt/key_codes.h"

#include "platform/form.h"

namespace platform::qt {

int form_key_code(int qt_key) {
    switch (qt_key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return key::kEnter;
        case Qt::Key_Escape: return key::kEscape;
        case Qt::Key_Space: return key::kSpace;
        case Qt::Key_Left: return key::kLeft;
        case Qt::Key_Up: return key::kUp;
        case Qt::Key_Right: return key::kRight;
        case Qt::Key_Down: return key::kDown;
        default: break;
    }
    // Qt numbers these keys by their ASCII codes, A as 65 and 0 as 48, so they pass through
    // unchanged; a key matched neither here nor above gives 0.
    const bool letter = qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z;
    const bool digit = qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9;
    return letter || digit ? qt_key : 0;
}

int form_shift_state(Qt::KeyboardModifiers modifiers) {
    // Each modifier has its own bit, so Shift with Alt gives 1 + 4 = 5.
    int state = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        state |= 1;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        state |= 2;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        state |= 4;
    }
    return state;
}

} // namespace platform::qt
