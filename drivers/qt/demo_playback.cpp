#include "drivers/qt/demo_playback.h"

#include <QKeyEvent>
#include <QWindow>
#include <algorithm>
#include <chrono>

namespace drivers::qt {
namespace {

// How soon to look again while a message box of the game holds its handler
// open: the demo waits for the viewer to close it, as the game waited for
// the player.
constexpr int kRetryWhileBusyMs = 20;

bool is_player_input(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: return true;
        default: return false;
    }
}

} // namespace

DemoPlayback::DemoPlayback(journal::DemoPlayer& player, FormWindow& window,
                           std::function<void()> on_finished)
    : player_(player), window_(window), on_finished_(std::move(on_finished)) {
    step_timer_.setTimerType(Qt::PreciseTimer);
    step_timer_.setSingleShot(true);
    connect(&step_timer_, &QTimer::timeout, this, [this] { play_due(); });
}

void DemoPlayback::start() {
    window_.windowHandle()->installEventFilter(this);
    elapsed_.start();
    play_due();
}

bool DemoPlayback::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<const QKeyEvent&>(*event).key() == Qt::Key_Escape) {
        window_.close();
        return true;
    }
    return is_player_input(event->type());
}

void DemoPlayback::play_due() {
    if (!player_.finished() && window_.form().scheduler().dispatching()) {
        step_timer_.start(kRetryWhileBusyMs);
        return;
    }
    const platform::Microseconds now = elapsed_.nsecsElapsed() / 1000;
    if (player_.play_due(now, [this] { window_.sync(); })) {
        on_finished_();
        return;
    }
    arm();
}

void DemoPlayback::arm() {
    const platform::Microseconds wait_us = std::max<platform::Microseconds>(
        player_.next_instant() - elapsed_.nsecsElapsed() / 1000, 0);
    step_timer_.start(std::chrono::milliseconds((wait_us + 999) / 1000));
}

} // namespace drivers::qt
