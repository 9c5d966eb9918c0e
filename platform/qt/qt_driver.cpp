#include "platform/qt/qt_driver.h"

#include "platform/qt/form_window.h"

namespace platform::qt {

QtDriver::QtDriver(int& argc, char** argv) : application_(argc, argv) {
    // One style on every desktop, so the window looks the same everywhere.
    QApplication::setStyle(QStringLiteral("Fusion"));
}

int QtDriver::run(Form& form) {
    // Closing the window, by its close button or by the form unloading, quits
    // the event loop with status 0.
    QApplication::setQuitOnLastWindowClosed(true);
    FormWindow window(form);
    window.start();
    return QApplication::exec();
}

} // namespace platform::qt
