#include "platform/qt/qt_driver.h"

#include "platform/qt/demo_playback.h"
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

int QtDriver::play(Form& form, ::journal::DemoPlayer& player,
                   const std::function<void()>& on_finished) {
    QApplication::setQuitOnLastWindowClosed(true);
    FormWindow window(form, FormWindow::Mode::Playback);
    player.attach(form, window.input());
    DemoPlayback playback(player, window, on_finished);
    window.start();
    playback.start();
    return QApplication::exec();
}

} // namespace platform::qt
