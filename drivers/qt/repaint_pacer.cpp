#include "drivers/qt/repaint_pacer.h"

#include <algorithm>
#include <utility>

namespace drivers::qt {

RepaintPacer::RepaintPacer(std::chrono::microseconds tick_period, Clock form_clock)
    : tick_period_(tick_period), form_clock_(std::move(form_clock)) {
    late_flush_timer_.setTimerType(Qt::PreciseTimer);
    late_flush_timer_.setSingleShot(true);
    QObject::connect(&late_flush_timer_, &QTimer::timeout, [this] { flush(); });
}

std::int64_t RepaintPacer::current_slot() const {
    return form_clock_() / tick_period_.count();
}

void RepaintPacer::request(QWidget& widget) {
    if (std::find(pending_.begin(), pending_.end(), &widget) == pending_.end()) {
        pending_.emplace_back(&widget);
    }
    const std::int64_t slot = current_slot();
    if (slot != painted_slot_) {
        flush();
        return;
    }
    if (!late_flush_timer_.isActive()) {
        // The form's clock stands still between events, so this waits one
        // to two slots of real time, never more.
        const auto end_of_next_slot = (slot + 2) * tick_period_;
        const std::chrono::microseconds now{form_clock_()};
        late_flush_timer_.start(
            std::chrono::ceil<std::chrono::milliseconds>(end_of_next_slot - now));
    }
}

void RepaintPacer::flush() {
    late_flush_timer_.stop();
    painted_slot_ = current_slot();
    // Painting now rather than posting an update keeps the picture in the
    // wake-up that changed it: a posted update costs the event loop one more
    // wake-up per frame.
    for (const QPointer<QWidget>& widget : pending_) {
        if (widget != nullptr) {
            widget->repaint();
        }
    }
    pending_.clear();
}

} // namespace drivers::qt
