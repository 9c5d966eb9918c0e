#pragma once

#include <QLine>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drivers/qt/control_views.h"
#include "drivers/qt/destroyed_window_watch.h"
#include "drivers/qt/key_forwarder.h"
#include "drivers/qt/pixel_drawing.h"
#include "drivers/qt/qt_clock.h"
#include "drivers/qt/repaint_pacer.h"
#include "platform/form.h"
#include "platform/form_host.h"
#include "platform/form_input.h"

namespace drivers::qt {

// The game's window: shows a form and feeds it events. It paints the black
// background, the form's lines and its plotted dots itself; every control
// shown so far is a real widget, a child of its container's widget. After
// each event of the form it compares the model with what it shows and
// updates only what changed, so a still picture costs next to nothing.
class FormWindow : public QWidget, private platform::FormView {
public:
    // Play: the player's input and the real clock drive the form. Playback:
    // a demo drives it (see DemoPlayback); the window shows the form at the
    // recorded sizes and neither its clock nor its own size reach the form.
    enum class Mode { Play, Playback };

    explicit FormWindow(platform::Form& form, Mode mode = Mode::Play);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // Shows the window, its frame centred on the screen. In play, the form's Load and
    // Resize events run as the window first comes into sight; the event loop
    // does the rest.
    void start();

    // Brings the window in line with the model; a playback calls it after
    // every step of the demo.
    void sync() { host_.sync(); }

    platform::Form& form() const { return host_.form(); }
    // Where the drivers' input enters the form.
    platform::FormInput& input() { return host_.input(); }

    // Runs `handler` as one event of the form, then brings the window in line
    // with the model (see platform::FormHost::deliver).
    void deliver(const std::function<void()>& handler) { host_.deliver(handler); }

    // The widget showing `control`, or nullptr until the control is first
    // shown.
    QWidget* widget_for(const platform::Control& control) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The window's frame and size, which the form reads.
    void place_on_screen();
    void before_sync() override;
    platform::WindowSizes window_sizes() const;
    void report_size();
    void follow_model_size();

    // The widgets, made as their controls first show.
    std::unique_ptr<platform::View> make_view(platform::Control& control, std::size_t index,
                                              platform::View* container) override;
    void stack_in_layout_order(std::size_t index, QWidget& widget) const;
    void focus(platform::View* view) override;
    void after_sync() override;

    // What the window paints itself, and its caption.
    void draw(platform::View* container, const std::vector<platform::PixelLine>& lines,
              const std::vector<platform::PixelDot>& dots) override;
    void show_caption(const std::string& caption) override;
    // Shows the box and waits for it to close; once a signal has come to end
    // the game, while a handler still runs, no box opens: it would hold the
    // ending up.
    void show_message(const std::string& title, const std::string& text);

    Mode mode_;
    std::vector<QLine> lines_;
    std::vector<platform::PixelDot> dots_;
    bool first_exposed_ = false;
    RepaintPacer pacer_;
    QtClock clock_;
    platform::FormHost host_;
    KeyForwarder key_forwarder_;
    DestroyedWindowWatch destroyed_window_watch_{*this};
};

} // namespace drivers::qt
