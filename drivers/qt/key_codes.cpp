/*
 * Translates Qt's key values and modifier flags into the numbers the form's key events carry,
 * keeping no state between calls.
 */
#include "drivers/qt/key_codes.h"

#include "platform/form.h"

namespace drivers::qt {

int form_key_code(int qt_key) {
    switch (qt_key) {
        // Qt tells the main Return key from the keypad's Enter; the form gets one code for both.
        case Qt::Key_Return:
        case Qt::Key_Enter: return platform::key::kEnter;
        case Qt::Key_Escape: return platform::key::kEscape;
        case Qt::Key_Space: return platform::key::kSpace;
        case Qt::Key_Left: return platform::key::kLeft;
        case Qt::Key_Up: return platform::key::kUp;
        case Qt::Key_Right: return platform::key::kRight;
        case Qt::Key_Down: return platform::key::kDown;
        default: break;
    }
    // Qt numbers these keys by their ASCII codes, so Key_A passes through as 65, while Key_F1 lies
    // outside both ranges and gives 0.
    const bool letter = qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z;
    const bool digit = qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9;
    return letter || digit ? qt_key : 0;
}

// The masks add up, so Shift with Ctrl gives 1 | 2 = 3.
int form_shift_state(Qt::KeyboardModifiers modifiers) {
    int state = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        state |= platform::key::kShiftMask;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        state |= platform::key::kCtrlMask;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        state |= platform::key::kAltMask;
    }
    return state;
}

} // namespace drivers::qt
