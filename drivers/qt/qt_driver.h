#pragma once

#include <QApplication>
#include <functional>

#include "drivers/qt/font_config_warm_up.h"
#include "drivers/qt/no_display_report.h"
#include "journal/demo_player.h"
#include "platform/form.h"

namespace drivers::qt {

// Runs a form in a real Qt window on the real clock.
class QtDriver {
public:
    // Creates the application; `argc` must outlive the driver, as Qt keeps it.
    // Where no display can be opened, says so in one line and ends the
    // program with status 1.
    QtDriver(int& argc, char** argv);

    // Shows the form's window and runs the event loop, which runs the form's
    // Load and Resize events first. Returns 0 once the form unloads or the
    // window is closed, or a signal ended the game (see ending_signal()).
    int run(platform::Form& form);

    // Plays a demo into the form in the window at its recorded pace.
    // `on_finished` runs when the demo is over; the window stays open on
    // its last picture. Returns 0 once the window is closed.
    int play(platform::Form& form, journal::DemoPlayer& player,
             const std::function<void()>& on_finished);

    // The signal (SIGINT, SIGTERM, SIGHUP) that ended the last run or play,
    // or 0. Their window closed as if its close button had been pressed; the
    // program should end by the same signal once it has wound up.
    int ending_signal() const { return ending_signal_; }

private:
    // Made before the application, so that the fonts are read while it
    // starts.
    FontConfigWarmUp font_config_;
    NoDisplayReport no_display_report_;
    QApplication application_;
    int ending_signal_ = 0;
};

} // namespace drivers::qt
