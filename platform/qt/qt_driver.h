#pragma once

#include <QApplication>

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

private:
    QApplication application_;
};

} // namespace platform::qt
