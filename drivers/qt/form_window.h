#pragma once

#include <QLine>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drivers/qt/control_views.h"
#include "drivers/qt/destroyed_window_watch.h"
#include "drivers/qt/key_forwarder.h"
#include "drivers/qt/pixel_drawing.h"
#include "drivers/qt/repaint_pacer.h"
#include "drivers/qt/scheduler_clock.h"
#include "platform/form.h"
#include "platform/form_input.h"

namespace drivers::qt {

// The game's window: shows a form and feeds it events. It paints the black
// background, the form's lines and its plotted dots itself; every control
// shown so far is a real widget, a child of its container's widget. After
// each event of the form it compares the model with what it shows and
// updates only what changed, so a still picture costs next to nothing.
class FormWindow : public QWidget {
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

    platform::Form& form() const { return form_; }
    // Where the drivers' input enters the form.
    platform::FormInput& input() { return input_; }

    // Brings the window in line with the model; a playback calls it after
    // every step of the demo.
    void sync();

    // Runs `handler` as one event of the form, then brings the window in line
    // with the model. Dropped while another handler runs (a modal message box
    // spins its own event loop), since handlers never nest.
    void deliver(const std::function<void()>& handler);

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
    void place_on_screen();
    void add_missing_views();
    void stack_in_layout_order(std::size_t index, QWidget& widget) const;
    void sync_drawing();
    void sync_focus();
    void report_size();
    void show_message(const std::string& text);
    void follow_model_size();

    platform::Form& form_;
    Mode mode_;
    // One entry per control of the form, empty until the control is shown.
    std::vector<std::unique_ptr<ControlView>> views_;
    std::unordered_map<const platform::Control*, ControlView*> view_of_;
    std::vector<std::pair<const platform::Frame*, FrameView*>> frame_views_;
    std::vector<QLine> lines_;
    std::vector<Dot> dots_;
    std::optional<std::string> shown_caption_;
    std::optional<const platform::TextBox*> shown_focus_;
    bool first_exposed_ = false;
    bool loaded_ = false;
    bool size_pending_ = false;
    RepaintPacer pacer_;
    SchedulerClock clock_;
    platform::FormInput input_;
    KeyForwarder key_forwarder_;
    DestroyedWindowWatch destroyed_window_watch_{*this};
};

} // namespace drivers::qt
