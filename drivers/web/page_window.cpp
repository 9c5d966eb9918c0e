/*
 * Joins the form to the web page in both directions. Outward, the host's view calls become
 * voidrift_page_* calls that create elements, draw lines and dots, move the focus and show
 * messages. Inward, the page's script calls the extern "C" functions at the end, which forward to
 * the window in `shown_window` and do nothing, or for kept input just empty the page's store,
 * while there is none. Controls cross the border as indices into Form::controls(), with -1 for the
 * form. In Play mode the player's events go on to the form's input; in Playback they are dropped,
 * except that Escape calls `on_escape`, and wake-ups go to `on_playback_wake`.
 */
#include "drivers/web/page_window.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <stdexcept>

#include "drivers/web/page_calls.h"
#include "drivers/web/timing_log.h"
#include "platform/picture.h"

namespace drivers::web {
namespace {

// The window that receives the page's events. There is one slot, so one window at a time: the
// constructor fills it and the destructor empties it.
PageWindow* shown_window = nullptr;

// Null when the index is out of range, -1 included, or when the control there is of another kind,
// so callers test the result before using it.
template <typename ControlKind>
ControlKind* control_at(const platform::Form& form, int index) {
    const std::vector<platform::Control*>& controls = form.controls();
    if (index < 0 || index >= static_cast<int>(controls.size())) {
        return nullptr;
    }
    return dynamic_cast<ControlKind*>(controls[static_cast<std::size_t>(index)]);
}

} // namespace

// The host gets a clock in Play mode alone; in Playback the demo's player sets the wake-ups
// itself.
PageWindow::PageWindow(platform::Form& form, Mode mode)
    : mode_(mode), host_(form, this, mode == Mode::Play ? &clock_ : nullptr) {
    form.show_message = [this](const std::string& title, const std::string& text) {
        show_message(title, text);
    };
    shown_window = this;
}

PageWindow::~PageWindow() {
    // The callback holds `this`, and the form may outlive the window.
    form().show_message = nullptr;
    shown_window = nullptr;
}

void PageWindow::start() {
    // Set before the load, so that the log is in place when the form's first handlers run.
    if (auto write = timing_log_writer()) {
        host_.keep_timing_log(std::move(write));
    }
    voidrift_page_start();
    if (mode_ == Mode::Play) {
        // The form's design size; the outer size is the client size, as a
        // page has no window frame.
        host_.load(
            {platform::Form::kDesignClientWidthTwips, platform::Form::kDesignClientHeightTwips,
             platform::Form::kDesignClientWidthTwips, platform::Form::kDesignClientHeightTwips});
    }
    sync();
}

// A demo gives the form the sizes it was recorded at; the area takes them
// on, so the picture is laid out as it was.
void PageWindow::before_sync() {
    const std::pair<int, int> area{platform::to_pixels(form().client_width()),
                                   platform::to_pixels(form().client_height())};
    // Sizes of zero or less are passed over, so the page keeps its area until the form has real
    // ones. An unchanged size is not sent again.
    if (mode_ == Mode::Playback && area.first > 0 && area.second > 0 && area != shown_area_) {
        voidrift_page_set_area(area.first, area.second);
        shown_area_ = area;
    }
}

void PageWindow::after_sync() {
    voidrift_page_drop_hidden_focus();
    if (on_synced) {
        on_synced();
    }
}

std::unique_ptr<platform::View> PageWindow::make_view(platform::Control& control, std::size_t index,
                                                      platform::View* container) {
    // The cast holds because make_view hands out nothing but ControlElements.
    const int parent = container == nullptr ? -1 : static_cast<ControlElement*>(container)->index();
    return make_control_element(form(), control, static_cast<int>(index), parent);
}

// A canvas is made for a container when it first holds something to draw.
void PageWindow::draw(platform::View* container, const std::vector<platform::PixelLine>& lines,
                      const std::vector<platform::PixelDot>& dots) {
    // The page takes flat arrays of ints, but counts of lines and dots: two lines and one dot go
    // over as 8 and 3 ints with the counts 2 and 1.
    std::vector<int> line_ends;
    line_ends.reserve(lines.size() * 4);
    for (const platform::PixelLine& line : lines) {
        line_ends.insert(line_ends.end(), {line.x1, line.y1, line.x2, line.y2});
    }
    std::vector<int> dot_points;
    dot_points.reserve(dots.size() * 3);
    for (const platform::PixelDot& dot : dots) {
        dot_points.insert(dot_points.end(), {dot.x, dot.y, static_cast<int>(dot.rgb)});
    }
    const int index = container == nullptr ? -1 : static_cast<ControlElement*>(container)->index();
    voidrift_page_draw(index, line_ends.data(), static_cast<int>(lines.size()), dot_points.data(),
                       static_cast<int>(dots.size()));
}

void PageWindow::focus(platform::View* view) {
    voidrift_page_focus(view == nullptr ? -1 : static_cast<ControlElement*>(view)->index());
}

void PageWindow::show_caption(const std::string& caption) {
    voidrift_page_set_title(caption.c_str());
}

void PageWindow::show_message(const std::string& title, const std::string& text) {
    // The dialog waits inside a handler: show what the handler has done so
    // far behind it rather than the picture from before.
    sync();
    voidrift_page_show_message(title.c_str(), text.c_str());
}

void PageWindow::wake() {
    if (mode_ == Mode::Play) {
        host_.wake();
    } else if (on_playback_wake) {
        on_playback_wake();
    }
}

void PageWindow::key(bool down, int key_code, int shift) {
    if (mode_ == Mode::Playback) {
        // The release of Escape does nothing here, so one press calls `on_escape` on its way down.
        if (down && key_code == platform::key::kEscape && on_escape) {
            on_escape();
        }
        return;
    }
    if (down) {
        input().key_down(key_code, shift);
    } else {
        input().key_up(key_code, shift);
    }
}

void PageWindow::focus_lost() {
    // The browser sends no key-up for keys held as the page lost the focus.
    if (mode_ == Mode::Play) {
        input().release_held_keys();
    }
}

void PageWindow::hand_over_kept() {
    // The page answers by calling the voidrift_* functions below, so this window's own event
    // methods run again inside this call.
    input().take_input_kept_while_waiting([] { voidrift_page_hand_over_kept(); });
}

void PageWindow::click(int index) {
    if (const auto* button = control_at<platform::Button>(form(), index);
        button && mode_ == Mode::Play) {
        input().click(*button);
    }
}

// The sign is tested before the cast, which would turn -1 into a huge index. A multi-line box also
// gives null, since its view is a TextPanelElement.
NameBoxElement* PageWindow::name_box_at(int index) const {
    return index < 0
               ? nullptr
               : dynamic_cast<NameBoxElement*>(host_.view_at(static_cast<std::size_t>(index)));
}

void PageWindow::edit(int index, const std::string& text, int sel_start, int sel_length) {
    auto* box = control_at<platform::TextBox>(form(), index);
    NameBoxElement* element = box == nullptr ? nullptr : name_box_at(index);
    if (element != nullptr && mode_ == Mode::Play) {
        // Noted before the model changes, so that the next sync finds the text already shown and
        // leaves the player's box alone. If a handler turns a typed "ab" into "AB", the two differ
        // and the sync sends "AB" back.
        element->edited(text);
        input().edit_text(*box, text, sel_start, sel_length);
    }
}

void PageWindow::select(int index, int sel_start, int sel_length) {
    NameBoxElement* element = name_box_at(index);
    if (element != nullptr && mode_ == Mode::Play) {
        // Written straight to the model's SelStart and SelLength, without passing through input().
        element->selected(sel_start, sel_length);
    }
}

void PageWindow::move_slider(int index, int value) {
    if (const auto* slider = control_at<platform::Slider>(form(), index);
        slider && mode_ == Mode::Play) {
        input().move_slider(*slider, value);
    }
}

} // namespace drivers::web

// The page's events, called from its script (page_*.js).
extern "C" {

// EMSCRIPTEN_KEEPALIVE keeps a function that no C++ calls from being dropped at link time, and
// exports it to the script.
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

// With no window, what was kept still leaves the page, for nothing.
EMSCRIPTEN_KEEPALIVE void voidrift_hand_over_kept() {
    if (drivers::web::shown_window != nullptr) {
        drivers::web::shown_window->hand_over_kept();
    } else {
        voidrift_page_hand_over_kept();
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
        // `text` becomes a std::string for the call, so it must be non-null and end in a zero
        // byte.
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
