#pragma once

#include <QAbstractNativeEventFilter>

class QWidget;

namespace drivers::qt {

// Closes the game's window, as its close button does, when another client
// destroys it on an X server (`xdotool windowclose`, a session tearing down
// its windows). Qt does not notice: the game would play on with no window and
// write its score file at some later game over nobody sees.
class DestroyedWindowWatch : public QAbstractNativeEventFilter {
public:
    // Watches `window`'s native window, on X11; elsewhere it does nothing (a
    // Wayland client's surfaces are its own to destroy).
    explicit DestroyedWindowWatch(QWidget& window);
    ~DestroyedWindowWatch() override;
    DestroyedWindowWatch(const DestroyedWindowWatch&) = delete;
    DestroyedWindowWatch& operator=(const DestroyedWindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

private:
    QWidget& window_;
};

} // namespace drivers::qt
