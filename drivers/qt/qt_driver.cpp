#include "drivers/qt/qt_driver.h"

#include <QMessageBox>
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
                   const std::function<PlaybackVerdict()>& on_finished) {
    QApplication::setQuitOnLastWindowClosed(true);
    const EndingSignals ending_signals;
    FormWindow window(form, FormWindow::Mode::Playback);
    // The game's Exit leaves the window to the demo: what the demo holds
    // after it still counts toward the verdict, which closes the window.
    form.on_unload = [] {};
    player.attach(form, window.input());
    int status = 0;
    DemoPlayback playback(player, window, [&] {
        const PlaybackVerdict verdict = on_finished();
        status = verdict.status;
        show_verdict(window, verdict);
    });
    window.start();
    playback.start();
    QApplication::exec();
    ending_signal_ = ending_signals.received();
    return status;
}

// Not modal: the viewer may close the box and look at the last picture, or
// close the window at once.
void QtDriver::show_verdict(FormWindow& window, const PlaybackVerdict& verdict) {
    auto* box =
        new QMessageBox(verdict.status == 0 ? QMessageBox::Information : QMessageBox::Warning,
                        QStringLiteral("Voidrift II - ") + QString::fromStdString(verdict.outcome),
                        QString::fromStdString(verdict.text), QMessageBox::Ok, &window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    QObject::connect(box, &QMessageBox::finished, &window, [&window] {
        if (window.form().unloaded()) {
            window.close();
        }
    });
    box->show();
}

} // namespace drivers::qt
