#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/driver_clock.h"
#include "platform/form.h"
#include "platform/form_clock.h"
#include "platform/form_input.h"
#include "platform/picture.h"
#include "platform/timing_log.h"

namespace platform {

// What a driver shows one control with: a widget, an HTML element.
class View {
public:
    virtual ~View() = default;
    // Brings the view in line with its control, touching only what changed.
    virtual void sync() = 0;
};

// What a driver shows a form in. The host decides what to show and when;
// the driver only makes its views and puts things on its screen.
class FormView {
public:
    virtual ~FormView() = default;

    // A view for `control`, control number `index` of the form, inside the
    // view of its container (nullptr for the form itself).
    virtual std::unique_ptr<View> make_view(Control& control, std::size_t index,
                                            View* container) = 0;
    // What a container (nullptr for the form, or a frame's view) shows
    // changed: its visible lines and, for the form, the plotted dots.
    virtual void draw(View* container, const std::vector<PixelLine>& lines,
                      const std::vector<PixelDot>& dots) = 0;
    // The form moved the focus to `view`, or to no control for nullptr.
    virtual void focus(View* view) = 0;
    virtual void show_caption(const std::string& caption) = 0;
    // Run first and last in every sync, for what a driver keeps in step
    // beside the controls (the window's size, a widget's stray focus).
    virtual void before_sync() {}
    virtual void after_sync() {}
};

// What every driver does with a form, written once: it delivers input and
// timer ticks as events of the form, one at a time, and after each one
// brings the driver's view in line with the model.
//
// A live form (given a driver clock) keeps the timing rule: an input first
// sees every tick already due, and the clock is re-armed after every event.
// A replayed form (no clock) is driven by the demo alone.
class FormHost {
public:
    // `view` may be null (no picture: tests, the replay tool), and so may
    // `clock` (the form is replayed).
    FormHost(Form& form, FormView* view, DriverClock* clock);
    FormHost(const FormHost&) = delete;
    FormHost& operator=(const FormHost&) = delete;

    Form& form() const { return form_; }
    // Where the driver's input enters the form.
    FormInput& input() { return input_; }

    // Gives the form the window's first sizes, starts its time at zero and
    // runs its Load and first Resize events.
    void load(const WindowSizes& sizes);

    // Runs `handler` as one event of the form, then brings the view in line
    // with the model. Dropped while another handler runs (a modal message
    // box waits inside it), since handlers never nest; the input that came
    // meanwhile waits for it (see FormInput).
    void deliver(const std::function<void()>& handler);
    // The driver calls this when the wake-up its clock was asked for comes.
    void wake();

    // Keeps the timing log (see TimingLog) from now on, through `write`.
    void keep_timing_log(std::function<void(const std::string&)> write);

    // Brings the view in line with the model: the views of the controls
    // shown so far, the picture, the focus and the caption.
    void sync();

    // The view of control number `index`, or nullptr until it is first shown.
    View* view_at(std::size_t index) const;
    View* view_for(const Control& control) const;

private:
    void add_missing_views();
    void sync_drawing();
    void sync_focus();

    Form& form_;
    FormView* view_;
    std::optional<FormClock> clock_;
    FormInput input_;
    std::optional<TimingLog> timing_log_;
    // One entry per control of the form, empty until the control is shown.
    std::vector<std::unique_ptr<View>> views_;
    // The picture shown: the form's, then each frame's, as the driver last
    // drew it.
    std::vector<PixelLine> form_lines_;
    std::vector<PixelDot> form_dots_;
    struct FramePicture {
        const Frame* frame;
        View* view;
        std::vector<PixelLine> lines;
    };
    std::vector<FramePicture> frame_pictures_;
    std::optional<std::string> shown_caption_;
    std::optional<const TextBox*> shown_focus_;
};

} // namespace platform
