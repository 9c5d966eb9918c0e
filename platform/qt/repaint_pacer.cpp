#include "platform/qt/repaint_pacer.h"

#include <algorithm>

namespace platform::qt {

RepaintPacer::RepaintPacer(std::chrono::microseconds frame_period) : frame_period_(frame_period) {
    flush_timer_.setTimerType(Qt::PreciseTimer);
    flush_timer_.setSingleShot(true);
    QObject::connect(&flush_timer_, &QTimer::timeout, [this] { flush(); });
}

void RepaintPacer::request(QWidget& widget) {
    if (std::find(pending_.begin(), pending_.end(), &widget) == pending_.end()) {
        pending_.emplace_back(&widget);
    }
    if (flush_timer_.isActive()) {
        return;
    }
    std::chrono::microseconds wait{0};
    if (since_flush_.isValid()) {
        const std::chrono::microseconds since{since_flush_.nsecsElapsed() / 1000};
        wait = std::max(frame_period_ - since, std::chrono::microseconds{0});
    }
    // A request a whole frame after the last repaint goes out with the event
    // that made it, without waking the loop once more for a timer.
    if (wait.count() == 0) {
        flush();
        return;
    }
    flush_timer_.start(std::chrono::ceil<std::chrono::milliseconds>(wait));
}

void RepaintPacer::flush() {
    since_flush_.start();
    for (const QPointer<QWidget>& widget : pending_) {
        if (widget != nullptr) {
            widget->update();
        }
    }
    pending_.clear();
}

} // namespace platform::qt
