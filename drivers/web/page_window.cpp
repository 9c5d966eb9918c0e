#include "drivers/web/page_window.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <stdexcept>

#include "drivers/web/page_calls.h"
#include "drivers/web/pixels.h"
#include "drivers/web/timing_log.h"

namespace drivers::web {
namespace {

PageWindow* shown_window = nullptr;

template <typename ControlKind>
ControlKind* control_at(const platform::Form& form, int index) {
    const std::vector<platform::Control*>& controls = form.controls();
    if (index < 0 || index >= static_cast<int>(controls.size())) {
        return nullptr;
    }
    return dynamic_cast<ControlKind*>(controls[static_cast<std::size_t>(index)]);
}

} // namespace

PageWindow::PageWindow(platform::Form& form, Mode mode)
    : form_(form),
      mode_(mode),
      clock_(form.scheduler(),
             [this] {
                 input_.after_handler();
                 sync();
             }),
      input_(form, [this](const std::function<void()>& handler) { deliver(handler); }) {
    surfaces_.emplace_back(-1, nullptr);
    form_.show_message = [this](const std::string& text) { show_message(text); };
    input_.on_input = [](const platform::Entry& entry) { log_input(entry); };
    shown_window = this;
}

PageWindow::~PageWindow() {
    form_.show_message = nullptr;
    shown_window = nullptr;
}

void PageWindow::start() {
    log_timer_ticks(form_.scheduler());
    voidrift_page_start();
    if (mode_ == Mode::Play) {
        // The form's design size; the outer size is the client size, as a
        // page has no window frame.
        form_.set_size(
            platform::Form::kDesignClientWidthTwips, platform::Form::kDesignClientHeightTwips,
            platform::Form::kDesignClientWidthTwips, platform::Form::kDesignClientHeightTwips);
        clock_.restart();
        input_.load();
        input_.resize();
    }
    sync();
}

void PageWindow::deliver(const std::function<void()>& handler) {
    platform::Scheduler& scheduler = form_.scheduler();
    if (scheduler.dispatching()) {
        return;
    }
    if (mode_ == Mode::Play) {
        clock_.catch_up();
    }
    scheduler.dispatch(handler);
    input_.after_handler();
    sync();
    // Once the form has unloaded ("Exit"), its timers tick no more.
    if (form_.unloaded()) {
        voidrift_page_wake_at(-1);
    } else if (mode_ == Mode::Play) {
        clock_.rearm();
    }
}

void PageWindow::sync() {
    // A demo gives the form the sizes it was recorded at; the area takes
    // them on, so the picture is laid out as it was.
    const std::pair<int, int> area{to_pixels(form_.client_width()),
                                   to_pixels(form_.client_height())};
    if (mode_ == Mode::Playback && area.first > 0 && area.second > 0 && area != shown_area_) {
        voidrift_page_set_area(area.first, area.second);
        shown_area_ = area;
    }
    add_missing_elements();
    for (const std::unique_ptr<ControlElement>& element : elements_) {
        if (element != nullptr) {
            element->sync();
        }
    }
    for (LineSurface& surface : surfaces_) {
        surface.sync(form_);
    }
    sync_focus();
    if (form_.Caption != shown_caption_) {
        voidrift_page_set_title(form_.Caption.c_str());
        shown_caption_ = form_.Caption;
    }
}

int PageWindow::index_of(const platform::Control* control) const {
    const std::vector<platform::Control*>& controls = form_.controls();
    const auto found = std::find(controls.begin(), controls.end(), control);
    return found == controls.end() ? -1 : static_cast<int>(found - controls.begin());
}

// A control gets its element when it is first shown, not when the form lays
// it out: menus a player never opens cost nothing.
void PageWindow::add_missing_elements() {
    const std::vector<platform::Control*>& controls = form_.controls();
    elements_.resize(controls.size());
    for (std::size_t index = 0; index < controls.size(); ++index) {
        platform::Control& control = *controls[index];
        if (elements_[index] != nullptr || !control.shown()) {
            continue;
        }
        const int parent = control.container == nullptr ? -1 : index_of(control.container);
        if (control.container != nullptr &&
            (parent < 0 || elements_[static_cast<std::size_t>(parent)] == nullptr)) {
            throw std::logic_error("a control is laid out before the frame that holds it");
        }
        elements_[index] = make_control_element(control, static_cast<int>(index), parent);
        if (const auto* frame = dynamic_cast<const platform::Frame*>(&control)) {
            surfaces_.emplace_back(static_cast<int>(index), frame);
        }
    }
}

void PageWindow::sync_focus() {
    if (form_.focused == shown_focus_) {
        return;
    }
    const int index = form_.focused == nullptr ? -1 : index_of(form_.focused);
    // Focus on a box not shown yet is given once its element exists.
    if (index < 0 || elements_[static_cast<std::size_t>(index)] != nullptr) {
        voidrift_page_focus(index);
        shown_focus_ = form_.focused;
    }
}

void PageWindow::show_message(const std::string& text) {
    // The dialog waits inside a handler: show what the handler has done so
    // far behind it rather than the picture from before.
    sync();
    voidrift_page_show_message(text.c_str());
}

void PageWindow::wake() {
    if (mode_ == Mode::Play) {
        clock_.wake();
    } else if (on_playback_wake) {
        on_playback_wake();
    }
}

void PageWindow::key(bool down, int key_code, int shift) {
    if (mode_ == Mode::Playback) {
        if (down && key_code == platform::key::kEscape && on_escape) {
            on_escape();
        }
        return;
    }
    if (down) {
        input_.key_down(key_code, shift);
    } else {
        input_.key_up(key_code, shift);
    }
}

void PageWindow::focus_lost() {
    // The browser sends no key-up for keys held as the page lost the focus.
    if (mode_ == Mode::Play) {
        input_.release_held_keys();
    }
}

void PageWindow::click(int index) {
    if (const auto* button = control_at<platform::Button>(form_, index);
        button && mode_ == Mode::Play) {
        input_.click(*button);
    }
}

void PageWindow::edit(int index, const std::string& text, int sel_start, int sel_length) {
    auto* box = control_at<platform::TextBox>(form_, index);
    auto* element = dynamic_cast<NameBoxElement*>(
        box == nullptr ? nullptr : elements_[static_cast<std::size_t>(index)].get());
    if (element != nullptr && mode_ == Mode::Play) {
        element->edited(text);
        input_.edit_text(*box, text, sel_start, sel_length);
    }
}

void PageWindow::select(int index, int sel_start, int sel_length) {
    auto* element =
        index >= 0 && index < static_cast<int>(elements_.size())
            ? dynamic_cast<NameBoxElement*>(elements_[static_cast<std::size_t>(index)].get())
            : nullptr;
    if (element != nullptr && mode_ == Mode::Play) {
        element->selected(sel_start, sel_length);
    }
}

void PageWindow::move_slider(int index, int value) {
    if (const auto* slider = control_at<platform::Slider>(form_, index);
        slider && mode_ == Mode::Play) {
        input_.move_slider(*slider, value);
    }
}

} // namespace drivers::web

// The page's events, called from page_library.js.
extern "C" {

EMSCRIPTEN_KEEPALIVE void voidrift_wake() {
    if (drivers::web::shown_window != nullptr) {
        drivers::web::shown_window->wake();
    }
}

EMSCRIPTEN_KEEPALIVE void voidrift_key(int down, int key_code, int shift) {
    if (drivers::web::shown_window != nullptr) {
        drivers::web::shown_window->key(down != 0, key_code, shift);
    }
}

EMSCRIPTEN_KEEPALIVE void voidrift_focus_lost() {
    if (drivers::web::shown_window != nullptr) {
        drivers::web::shown_window->focus_lost();
    }
}

EMSCRIPTEN_KEEPALIVE void voidrift_click(int index) {
    if (drivers::web::shown_window != nullptr) {
        drivers::web::shown_window->click(index);
    }
}

EMSCRIPTEN_KEEPALIVE void voidrift_edit(int index, const char* text, int sel_start,
                                        int sel_length) {
    if (drivers::web::shown_window != nullptr) {
        drivers::web::shown_window->edit(index, text, sel_start, sel_length);
    }
}

EMSCRIPTEN_KEEPALIVE void voidrift_select(int index, int sel_start, int sel_length) {
    if (drivers::web::shown_window != nullptr) {
        drivers::web::shown_window->select(index, sel_start, sel_length);
    }
}

EMSCRIPTEN_KEEPALIVE void voidrift_slider(int index, int value) {
    if (drivers::web::shown_window != nullptr) {
        drivers::web::shown_window->move_slider(index, value);
    }
}
}
