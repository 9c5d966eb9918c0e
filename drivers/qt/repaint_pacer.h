#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace drivers::qt {

// Repaints widgets at most once per display frame, in the event that asked
// for it. Time is cut into frame-long slots: the first request of a slot
// paints at once, so a frame tick's picture goes out within the tick's own
// wake-up; a request in a slot that has already painted waits for the next
// request of a later slot, which during play is the very next tick. Only
// when none comes (a still screen) does a timer paint it, by the end of the
// following slot.
class RepaintPacer {
public:
    // Reads a monotonic clock in microseconds; the default is the real one.
    using Clock = std::function<std::int64_t()>;

    explicit RepaintPacer(std::chrono::microseconds frame_period, Clock clock = {});

    void request(QWidget& widget);

private:
    std::int64_t current_slot() const;
    void flush();

    std::chrono::microseconds frame_period_;
    Clock clock_;
    QTimer late_flush_timer_;
    std::int64_t painted_slot_ = -1;
    std::vector<QPointer<QWidget>> pending_;
};

} // namespace drivers::qt
