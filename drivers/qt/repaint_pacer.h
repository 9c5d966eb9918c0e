#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace drivers::qt {

// Repaints widgets at most once per frame tick, in the event that asked for
// it. The form's time is cut into slots one tick long, on the grid its frame
// ticks fall on, so that each slot holds exactly one tick: the first request
// of a slot paints at once, and a tick's picture goes out within the tick's
// own wake-up. A later request in a slot that has already painted (a timer
// of its own between two ticks) waits for the next slot's first request,
// which during play is the very next tick; only when none comes (a still
// screen) does a timer paint it, by the end of the following slot.
//
// Slots cut by the display's refresh instead (60 Hz against 64 ticks a
// second) put two ticks into one slot four times a second, and showed those
// ticks' pictures, a key's effect among them, a whole tick late.
class RepaintPacer {
public:
    // Reads the form's clock in microseconds: the instant of the event being
    // handled, on which the frame ticks fall on the multiples of the period.
    using Clock = std::function<std::int64_t()>;

    RepaintPacer(std::chrono::microseconds tick_period, Clock form_clock);

    void request(QWidget& widget);

private:
    std::int64_t current_slot() const;
    void flush();

    std::chrono::microseconds tick_period_;
    Clock form_clock_;
    QTimer late_flush_timer_;
    std::int64_t painted_slot_ = -1;
    std::vector<QPointer<QWidget>> pending_;
};

} // namespace drivers::qt
