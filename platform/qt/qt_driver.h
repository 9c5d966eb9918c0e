#pragma once

#include <QApplication>
#include <functional>

#include "journal/demo_player.h"
#include "platform/form.h"

namespace platform::qt {

// Runs a form in a real Qt window on the real clock.
class QtDriver {
public:
    // Creates the application; `argc` must outlive the driver, as Qt keeps it.
    QtDriver(int& argc, char** argv);

    // Shows the form's window and runs the event loop, which runs the form's
    // Load and Resize events first. Returns 0 once the form unloads or the
    // window is closed.
    int run(Form& form);

    // Plays a demo into the form in the window at its recorded pace.
    // `on_finished` runs when the demo is over; the window stays open on
    // its last picture. Returns 0 once the window is closed.
    int play(Form& form, ::journal::DemoPlayer& player, const std::function<void()>& on_finished);

private:
    QApplication application_;
};

} // namespace platform::qt
