#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <vector>

namespace platform::qt {

// Passes repaint requests on to their widgets at most once per display
// frame. The game's ticks come 64 times a second, faster than a 60 Hz
// screen shows them, so a request that comes too soon after the last
// repaint waits for the next frame and shares it with any that follow.
class RepaintPacer {
public:
    explicit RepaintPacer(std::chrono::microseconds frame_period);

    void request(QWidget& widget);

private:
    void flush();

    std::chrono::microseconds frame_period_;
    QTimer flush_timer_;
    QElapsedTimer since_flush_;
    std::vector<QPointer<QWidget>> pending_;
};

} // namespace platform::qt
