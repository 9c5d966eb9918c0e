#include "drivers/qt/ending_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <cerrno>
#include <stdexcept>

namespace drivers::qt {
namespace {

// Where the handler writes; a handler may only make async-signal-safe calls.
volatile std::sig_atomic_t signal_pipe = -1;
volatile std::sig_atomic_t signal_arrived = 0;

void note_signal(int number) {
    const int saved_errno = errno;
    signal_arrived = 1;
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe already holds a signal to act on.
    [[maybe_unused]] const ssize_t written = write(signal_pipe, &byte, 1);
    errno = saved_errno;
}

} // namespace

EndingSignals::EndingSignals() {
    if (pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("cannot make a pipe for the ending signals");
    }
    signal_pipe = pipe_[1];
    signal_arrived = 0;
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { take_signal(); });

    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    // The default action comes back after the first, so a second signal
    // ends a program that hangs while it winds up.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &action, &previous_[i]);
    }
}

EndingSignals::~EndingSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &previous_[i], nullptr);
    }
    signal_pipe = -1;
    close(pipe_[0]);
    close(pipe_[1]);
}

bool EndingSignals::arrived() {
    return signal_arrived != 0;
}

void EndingSignals::take_signal() {
    unsigned char byte = 0;
    while (read(pipe_[0], &byte, 1) == 1) {
        if (received_ == 0) {
            received_ = byte;
        }
    }
    QApplication::closeAllWindows();
    // Closing the last window ends the event loop only when no other window
    // is left: a handler still running after its message box closed (the
    // form's Load, say) could open another and keep the program alive with
    // no game. Every loop, nested ones included, ends once control returns.
    QCoreApplication::exit(0);
}

} // namespace drivers::qt
