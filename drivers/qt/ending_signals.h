#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <csignal>

namespace drivers::qt {

// SIGINT, SIGTERM and SIGHUP (Ctrl+C, a kill, a closed terminal) end the
// game as closing its window does, so that a demo being recorded is finished
// with its end line rather than cut off. The signal is only noted where it
// arrives; the event loop closes every window, message boxes included, and
// ends, whenever the signal comes: during a message box, during the form's
// Load, or in play. A second signal of the kind while the game winds up ends
// the program at once.
class EndingSignals : public QObject {
public:
    static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};

    EndingSignals();
    ~EndingSignals() override;
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    // The signal that ended the game, or 0.
    int received() const { return received_; }
    // Whether an ending signal has arrived, even one the event loop has not
    // yet read.
    static bool arrived();

private:
    void take_signal();

    std::array<int, 2> pipe_{-1, -1};
    std::array<struct sigaction, kSignals.size()> previous_{};
    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
};

} // namespace drivers::qt
