/*
 * Listens to the application's native events for as long as the object lives and closes the widget
 * on a destroy notice for its window. The application object must exist at both ends of that life.
 * No event is withheld from Qt.
 */
#include "drivers/qt/destroyed_window_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QWidget>

namespace drivers::qt {

DestroyedWindowWatch::DestroyedWindowWatch(QWidget& window) : window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DestroyedWindowWatch::~DestroyedWindowWatch() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool DestroyedWindowWatch::nativeEventFilter(const QByteArray& event_type, void* message,
                                             qintptr* /*result*/) {
    if (event_type != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit only says the event was sent by a client.
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY) {
        return false;
    }
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // internalWinId() is 0 while there is no native window and, unlike winId(), does not create
    // one.
    if (window_.internalWinId() != 0 && destroyed->window == window_.internalWinId()) {
        window_.close();
    }
    return false;
}

} // namespace drivers::qt
