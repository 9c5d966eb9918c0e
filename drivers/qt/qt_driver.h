#pragma once

#include <QApplication>
#include <functional>
#include <string>

#include "drivers/qt/font_config_warm_up.h"
#include "drivers/qt/no_display_report.h"
#include "journal/demo_player.h"
#include "platform/form.h"

namespace drivers::qt {

class FormWindow;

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

    // How a playback ended, as the window tells the viewer.
    struct PlaybackVerdict {
        // A few words for the box's title ("replayed exactly", "cut off").
        std::string outcome;
        // The box's text: the replay tool's verdict.
        std::string text;
        // The program's exit status.
        int status = 0;
    };

    // Plays a demo into the form in the window at its recorded pace.
    // `on_finished` runs when the demo is over, or stops at an entry it
    // cannot play; its verdict then shows in a box over the window. The
    // window stays open on its last picture, unless the game left by Exit,
    // when closing the box closes it. Returns the verdict's status once the
    // window is closed, or 0 if it was closed before the demo was over.
    int play(platform::Form& form, journal::DemoPlayer& player,
             const std::function<PlaybackVerdict()>& on_finished);

    // The signal (SIGINT, SIGTERM, SIGHUP) that ended the last run or play,
    // or 0. Their window closed as if its close button had been pressed; the
    // program should end by the same signal once it has wound up.
    int ending_signal() const { return ending_signal_; }

private:
    static void show_verdict(FormWindow& window, const PlaybackVerdict& verdict);

    // Made before the application, so that the fonts are read while it
    // starts.
    FontConfigWarmUp font_config_;
    NoDisplayReport no_display_report_;
    QApplication application_;
    int ending_signal_ = 0;
};

} // namespace drivers::qt
