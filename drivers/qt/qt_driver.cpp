#include "drivers/qt/qt_driver.h"

#include <filesystem>

#include "drivers/qt/demo_playback.h"
#include "drivers/qt/ending_signals.h"
#include "drivers/qt/form_window.h"

namespace drivers::qt {
namespace {

std::string program_name(char** argv) {
    return argv[0] != nullptr ? std::filesystem::path(argv[0]).filename().string() : "";
}

} // namespace

QtDriver::QtDriver(int& argc, char** argv)
    : no_display_report_(program_name(argv)), application_(argc, argv) {
    no_display_report_.connected();
    // One style on every desktop, so the window looks the same everywhere.
    QApplication::setStyle(QStringLiteral("Fusion"));
    font_config_.wait();
}

int QtDriver::run(platform::Form& form) {
    // Closing the window, by its close button or by the form unloading, quits
    // the event loop with status 0.
    QApplication::setQuitOnLastWindowClosed(true);
    const EndingSignals ending_signals;
    FormWindow window(form);
    window.start();
    const int status = QApplication::exec();
    ending_signal_ = ending_signals.received();
    return status;
}

int QtDriver::play(platform::Form& form, journal::DemoPlayer& player,
                   const std::function<void()>& on_finished) {
    QApplication::setQuitOnLastWindowClosed(true);
    const EndingSignals ending_signals;
    FormWindow window(form, FormWindow::Mode::Playback);
    player.attach(form, window.input());
    DemoPlayback playback(player, window, on_finished);
    window.start();
    playback.start();
    const int status = QApplication::exec();
    ending_signal_ = ending_signals.received();
    return status;
}

} // namespace drivers::qt
