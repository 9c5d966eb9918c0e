#pragma once

#include <QObject>
#include <QTimer>
#include <optional>

#include "drivers/qt/auto_repeat.h"
#include "platform/form_input.h"

class QKeyEvent;

namespace drivers::qt {

// Hands every key the game window receives to the form's KeyDown and KeyUp
// before the focused widget sees it, so the name box still gets its
// characters after the game has reacted to them. Installed on the window's
// QWindow, where each key arrives exactly once (an application-wide filter
// would see it again at every parent it propagates to).
//
// A held key repeats its key-down only: passing a repeat's release on would
// stop and restart the game's key timers, and turning and firing would
// stutter. Where repeats come as presses alone, a release goes to the form
// at once, so a key timer never ticks after the key came up. Where they come
// as release and press pairs with one timestamp (an X server without
// detectable auto-repeat; Qt marks only some pairs, as it looks for the press
// in the queue and it often is not there yet), a release waits a moment for
// its press: if a press of the same key with the same timestamp comes, the
// pair is a repeat and the release is dropped.
//
// When the window loses the keyboard, every key the form holds comes up.
class KeyForwarder : public QObject {
public:
    // How long a release waits for the press that would make it a repeat.
    static constexpr int kRepeatPairWaitMs = 10;

    KeyForwarder(platform::FormInput& input, AutoRepeat auto_repeat);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Release {
        int qt_key;
        quint64 timestamp;
        int code;
        int shift;
    };

    void press(const QKeyEvent& event);
    void release(const QKeyEvent& event);
    void deliver_release(const Release& release);
    void deliver_waiting_release();

    platform::FormInput& input_;
    AutoRepeat auto_repeat_;
    std::optional<Release> waiting_release_;
    QTimer release_timer_;
};

} // namespace drivers::qt
