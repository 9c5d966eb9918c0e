/*
 * Plays a demo in the window through a ReplayPacer, which the clock wakes and which is given a
 * callback to sync the window. start() puts an event filter on the native window, where input is
 * stopped before any widget sees it, so that window must already exist. Events other than player
 * input, such as painting and closing, pass through.
 */
#include "drivers/qt/demo_playback.h"

#include <QKeyEvent>
#include <QWindow>
#include <utility>

namespace drivers::qt {
namespace {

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
    : window_(window),
      clock_([this] { pacer_.wake(); }),
      pacer_(
          player, window.form(), clock_, [this] { window_.sync(); }, std::move(on_finished)) {}

void DemoPlayback::start() {
    window_.windowHandle()->installEventFilter(this);
    pacer_.start();
}

bool DemoPlayback::eventFilter(QObject* /*watched*/, QEvent* event) {
    // Tested first, since is_player_input() would swallow Escape with the other keys.
    if (event->type() == QEvent::KeyPress &&
        static_cast<const QKeyEvent&>(*event).key() == Qt::Key_Escape) {
        window_.close();
        return true;
    }
    return is_player_input(event->type());
}

} // namespace drivers::qt
