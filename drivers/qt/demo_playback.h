#pragma once

#include <QObject>
#include <functional>

#include "drivers/qt/form_window.h"
#include "drivers/qt/qt_clock.h"
#include "journal/demo_player.h"
#include "journal/replay_pacer.h"

namespace drivers::qt {

// Plays a demo in the real window at the pace it was recorded: each entry
// is performed when as much time has passed since the start as had passed
// in the recording. The player's keys and clicks never reach the game; Esc
// closes the window, which ends the playback.
class DemoPlayback : public QObject {
public:
    // `on_finished` runs once the last entry has been played; the window
    // then stays open on the final picture until it is closed.
    DemoPlayback(journal::DemoPlayer& player, FormWindow& window,
                 std::function<void()> on_finished);

    // Starts the demo's clock; call once the window is shown.
    void start();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FormWindow& window_;
    QtClock clock_;
    journal::ReplayPacer pacer_;
};

} // namespace drivers::qt
