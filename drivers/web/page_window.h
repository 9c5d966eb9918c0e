#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drivers/web/control_elements.h"
#include "drivers/web/page_clock.h"
#include "platform/form.h"
#include "platform/form_host.h"
#include "platform/form_input.h"

namespace drivers::web {

// The game's area in the page: shows a form and feeds it the page's events.
// Lines and dots go to canvases; every control shown so far is an HTML
// element in its container's element. One window per page: the page's
// events reach the one shown.
class PageWindow : private platform::FormView {
public:
    // Play: the player's input and the page's clock drive the form.
    // Playback: a demo drives it; the page shows the form at the recorded
    // sizes, Esc ends the playback, and nothing else reaches the form.
    enum class Mode { Play, Playback };

    PageWindow(platform::Form& form, Mode mode);
    ~PageWindow() override;
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    // Shows the form; in play, its Load and Resize events run first.
    void start();

    platform::Form& form() const { return host_.form(); }
    platform::FormInput& input() { return host_.input(); }

    // Brings the page in line with the model.
    void sync() { host_.sync(); }

    // In playback: what wakes the playback, and what Esc does.
    std::function<void()> on_playback_wake;
    std::function<void()> on_escape;
    // Runs once the page shows the model as it stands.
    std::function<void()> on_synced;

    // The page's events.
    void wake();
    void key(bool down, int key_code, int shift);
    void focus_lost();
    // What the player did while a handler waited, which the page kept.
    void hand_over_kept();
    void click(int index);
    void edit(int index, const std::string& text, int sel_start, int sel_length);
    void select(int index, int sel_start, int sel_length);
    void move_slider(int index, int value);

private:
    std::unique_ptr<platform::View> make_view(platform::Control& control, std::size_t index,
                                              platform::View* container) override;
    void draw(platform::View* container, const std::vector<platform::PixelLine>& lines,
              const std::vector<platform::PixelDot>& dots) override;
    void focus(platform::View* view) override;
    void show_caption(const std::string& caption) override;
    void before_sync() override;
    void after_sync() override;

    NameBoxElement* name_box_at(int index) const;
    void show_message(const std::string& title, const std::string& text);

    Mode mode_;
    std::optional<std::pair<int, int>> shown_area_;
    PageClock clock_;
    platform::FormHost host_;
};

} // namespace drivers::web
