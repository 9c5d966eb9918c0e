#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drivers/web/control_elements.h"
#include "drivers/web/line_surface.h"
#include "drivers/web/page_clock.h"
#include "platform/form.h"
#include "platform/form_input.h"

namespace drivers::web {

// The game's area in the page: shows a form and feeds it the page's events.
// Lines and dots go to canvases; every control shown so far is an HTML
// element in its container's element. After each event of the form it
// compares the model with what the page shows and updates only what changed.
// One window per page: the page's events reach the one shown.
class PageWindow {
public:
    // Play: the player's input and the page's clock drive the form.
    // Playback: a demo drives it; the page shows the form at the recorded
    // sizes, Esc ends the playback, and nothing else reaches the form.
    enum class Mode { Play, Playback };

    PageWindow(platform::Form& form, Mode mode);
    ~PageWindow();
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    // Shows the form; in play, its Load and Resize events run first.
    void start();

    platform::Form& form() const { return form_; }
    platform::FormInput& input() { return input_; }

    // Brings the page in line with the model.
    void sync();
    // Runs `handler` as one event of the form, then brings the page in line.
    // Dropped while another handler runs, as handlers never nest.
    void deliver(const std::function<void()>& handler);

    // In playback: what wakes the playback, and what Esc does.
    std::function<void()> on_playback_wake;
    std::function<void()> on_escape;

    // The page's events.
    void wake();
    void key(bool down, int key_code, int shift);
    void focus_lost();
    void click(int index);
    void edit(int index, const std::string& text, int sel_start, int sel_length);
    void select(int index, int sel_start, int sel_length);
    void move_slider(int index, int value);

private:
    void add_missing_elements();
    int index_of(const platform::Control* control) const;
    void sync_focus();
    void show_message(const std::string& text);

    platform::Form& form_;
    Mode mode_;
    // One entry per control of the form, empty until the control is shown.
    std::vector<std::unique_ptr<ControlElement>> elements_;
    std::vector<LineSurface> surfaces_;
    std::optional<std::string> shown_caption_;
    std::optional<const platform::TextBox*> shown_focus_;
    std::optional<std::pair<int, int>> shown_area_;
    PageClock clock_;
    platform::FormInput input_;
};

} // namespace drivers::web
