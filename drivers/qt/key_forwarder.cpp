/*
 * Turns the window's Qt key events into key_down and key_up calls on the form's input, holding
 * back at most one release at a time. The next press either cancels that release as half of a
 * repeat or sends it on first; another release, a loss of focus or the timer sends it too. The
 * form therefore gets its keys in the order they were pressed and let go.
 */
#include "drivers/qt/key_forwarder.h"

#include <QKeyEvent>

#include "drivers/qt/key_codes.h"

namespace drivers::qt {

KeyForwarder::KeyForwarder(platform::FormInput& input, AutoRepeat auto_repeat)
    : input_(input), auto_repeat_(auto_repeat) {
    release_timer_.setTimerType(Qt::PreciseTimer);
    release_timer_.setSingleShot(true);
    connect(&release_timer_, &QTimer::timeout, this, [this] { deliver_waiting_release(); });
}

bool KeyForwarder::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        press(static_cast<const QKeyEvent&>(*event));
    } else if (event->type() == QEvent::KeyRelease) {
        release(static_cast<const QKeyEvent&>(*event));
    } else if (event->type() == QEvent::FocusOut) {
        // Keys let go in another window never come back here as releases.
        deliver_waiting_release();
        input_.release_held_keys();
    }
    // False lets the event travel on to the window and its focused widget.
    return false;
}

void KeyForwarder::press(const QKeyEvent& event) {
    // A quick second tap of the same key has a later timestamp, so its first release is still
    // delivered.
    const bool repeat_pair = waiting_release_ && waiting_release_->qt_key == event.key() &&
                             waiting_release_->timestamp == event.timestamp();
    if (repeat_pair) {
        release_timer_.stop();
        waiting_release_.reset();
    } else {
        deliver_waiting_release();
    }
    const int code = form_key_code(event.key());
    const int shift = form_shift_state(event.modifiers());
    input_.key_down(code, shift);
}

void KeyForwarder::release(const QKeyEvent& event) {
    if (event.isAutoRepeat()) {
        return;
    }
    deliver_waiting_release();
    // Code and shift are worked out now, as the event may be gone when the timer fires.
    const Release release{event.key(), event.timestamp(), form_key_code(event.key()),
                          form_shift_state(event.modifiers())};
    if (auto_repeat_ == AutoRepeat::kPressesOnly) {
        deliver_release(release);
        return;
    }
    waiting_release_ = release;
    release_timer_.start(kRepeatPairWaitMs);
}

void KeyForwarder::deliver_release(const Release& release) {
    input_.key_up(release.code, release.shift);
}

void KeyForwarder::deliver_waiting_release() {
    if (!waiting_release_) {
        return;
    }
    release_timer_.stop();
    // Copied and cleared before delivery, so that a call arriving here during key_up cannot send
    // it twice.
    const Release release = *waiting_release_;
    waiting_release_.reset();
    deliver_release(release);
}

} // namespace drivers::qt
