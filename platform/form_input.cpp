/*
 * Turns window, key, click, text and slider input into entries and runs each through the deliver
 * callback. The public methods first decide whether the input is dropped, queued or acted on now;
 * what passes goes to deliver_entry, which stamps or replays the instant and calls perform to
 * change the form and run its handler. Replayed entries join that path after check has found their
 * control. Queued inputs are closures that call the same public method again, so every test is
 * repeated against the form as it is at delivery. The queue moves on when after_handler is called
 * once a handler has ended.
 */
#include "platform/form_input.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/printable_text.h"

namespace platform {
namespace {

template <typename ControlKind>
ControlKind* control_named(const Form& form, const std::string& name) {
    // Null both when the name is unknown and when the control is of another kind, since a
    // dynamic_cast of null gives null.
    return dynamic_cast<ControlKind*>(form.control_named(name));
}

// Why the named control cannot take this input, or empty when it can.
template <typename ControlKind>
[[nodiscard]] std::string control_problem(const Form& form, const std::string& name,
                                          const char* kind) {
    if (form.control_named(name) == nullptr) {
        return "the form has no control named \"" + printable(name) + "\"";
    }
    return control_named<ControlKind>(form, name) != nullptr
               ? ""
               : "control \"" + printable(name) + "\" is not " + kind;
}

} // namespace

FormInput::FormInput(Form& form, Deliver deliver) : form_(form), deliver_(std::move(deliver)) {}

void FormInput::load() {
    // Set before Load is delivered, so that a resize queued while Load's handler waits still
    // brings its Resize event afterwards.
    loaded_ = true;
    deliver_entry(Entry{.kind = Kind::Load}, false);
    deliver_entry(Entry{.kind = Kind::Resize}, false);
}

void FormInput::resize(const WindowSizes& sizes) {
    if (held_for_handler([this, sizes] { resize(sizes); })) {
        return;
    }
    const WindowSizes now{form_.client_width(), form_.client_height(), form_.Width(),
                          form_.Height()};
    if (sizes == now) {
        return;
    }
    form_.set_size(sizes.client_width, sizes.client_height, sizes.outer_width, sizes.outer_height);
    if (loaded_) {
        deliver_entry(Entry{.kind = Kind::Resize}, false);
    }
}

void FormInput::key_down(int key_code, int shift) {
    if (handler_waits()) {
        return;
    }
    const auto program_key = form_.program_keys.find(key_code);
    const bool typing = form_.focused != nullptr && form_.focused->shown();
    if (program_key != form_.program_keys.end() && !typing) {
        if (std::find(program_keys_down_.begin(), program_keys_down_.end(), key_code) ==
            program_keys_down_.end()) {
            // The action runs directly, not through deliver_entry, so neither the recorder nor
            // on_input sees it. While the code stays in this list, auto-repeat does nothing.
            program_keys_down_.push_back(key_code);
            program_key->second();
        }
        return;
    }
    deliver_entry(Entry{.kind = Kind::KeyDown, .numbers = {key_code, shift}}, false);
}

void FormInput::key_up(int key_code, int shift) {
    // Tested before the queue, so the key comes off the list even while a handler waits. The list,
    // not the present focus, decides: a key that acted as a program key stays hidden from the form
    // even if a text box has gained the focus since.
    const auto program_key_down =
        std::find(program_keys_down_.begin(), program_keys_down_.end(), key_code);
    if (program_key_down != program_keys_down_.end()) {
        program_keys_down_.erase(program_key_down);
        return;
    }
    if (held_for_handler([this, key_code, shift] { key_up(key_code, shift); })) {
        return;
    }
    // Tested at delivery, not on arrival. If release_held_keys and then a key-up for the same key
    // were queued, the first lets the key go and the second ends here.
    if (std::find(held_keys_.begin(), held_keys_.end(), key_code) == held_keys_.end()) {
        return;
    }
    deliver_entry(Entry{.kind = Kind::KeyUp, .numbers = {key_code, shift}}, false);
}

void FormInput::release_held_keys() {
    program_keys_down_.clear();
    if (held_for_handler([this] { release_held_keys(); })) {
        return;
    }
    // Each key-up takes its key off the list.
    const std::vector<int> held = held_keys_;
    // The loop needs the copy because perform erases from held_keys_. A delivery may also let
    // waiting input through that releases a later key of the copy; key_up then finds it gone and
    // returns.
    for (const int key_code : held) {
        key_up(key_code, 0);
    }
}

// A held input may open a message box of its own: what came after it then
// waits on, and the next handler to end delivers it, still in order.
void FormInput::after_handler() {
    while (!held_for_handler_.empty() && !handler_waits()) {
        // Taken off the queue before it runs: delivering it can lead back into after_handler,
        // which would otherwise run the same input again.
        const std::function<void()> input = std::move(held_for_handler_.front());
        held_for_handler_.pop_front();
        input();
    }
}

void FormInput::take_input_kept_while_waiting(const std::function<void()>& hand_over) {
    taking_kept_input_ = true;
    try {
        hand_over();
    } catch (...) {
        // Left set, the flag would make handler_waits true for good, dropping every later key-down
        // and queueing the rest.
        taking_kept_input_ = false;
        throw;
    }
    taking_kept_input_ = false;
    // Has to follow the clearing of the flag, since after_handler delivers nothing while
    // handler_waits is true.
    after_handler();
}

bool FormInput::handler_waits() const {
    return taking_kept_input_ || form_.scheduler().dispatching();
}

bool FormInput::held_for_handler(std::function<void()> input) {
    if (!handler_waits()) {
        return false;
    }
    held_for_handler_.push_back(std::move(input));
    return true;
}

void FormInput::click(const Button& button) {
    // The closure keeps a reference, so the button must still exist when the click is delivered.
    if (held_for_handler([this, &button] { click(button); })) {
        return;
    }
    deliver_entry(Entry{.kind = Kind::Click, .texts = {name_of(button)}}, false);
}

void FormInput::edit_text(const TextBox& box, const std::string& text, int sel_start,
                          int sel_length) {
    // The text is copied into the closure, as the caller's string may be gone by the time it runs.
    if (held_for_handler([this, &box, text, sel_start, sel_length] {
            edit_text(box, text, sel_start, sel_length);
        })) {
        return;
    }
    deliver_entry(
        Entry{
            .kind = Kind::Text, .numbers = {sel_start, sel_length}, .texts = {name_of(box), text}},
        false);
}

void FormInput::move_slider(const Slider& slider, int value) {
    if (held_for_handler([this, &slider, value] { move_slider(slider, value); })) {
        return;
    }
    // The value goes into the entry as it came; perform clamps it, so a replay is clamped in the
    // same way.
    deliver_entry(Entry{.kind = Kind::Slider, .numbers = {value}, .texts = {name_of(slider)}},
                  false);
}

std::string FormInput::replay(const Entry& entry) {
    std::string problem = check(entry);
    // A refused entry changes nothing: the clock has not moved and no handler has run.
    if (problem.empty()) {
        deliver_entry(entry, true);
    }
    return problem;
}

// A recorded entry takes the instant its event reached the form; a replayed
// one moves the clock to its recorded instant first. Inside a handler the
// clock only moves, so no timer fires that the recording did not fire.
void FormInput::deliver_entry(Entry entry, bool from_demo) {
    deliver_([&] {
        Scheduler& scheduler = form_.scheduler();
        if (from_demo) {
            scheduler.advance_to(entry.at);
        } else if (form_.recorder() != nullptr) {
            entry.at = scheduler.now_us();
            // Recorded before perform, so whatever the handler itself adds to the recorder follows
            // the input that caused it.
            form_.recorder()->record(entry);
        }
        if (on_input) {
            on_input(entry);
        }
        perform(entry);
    });
}

// Relies on its callers for valid entries: the lists must hold the fields indexed here, and a
// named control must exist and be of the right kind, as name_of ensures for live input and check
// for replayed input.
void FormInput::perform(const Entry& entry) {
    const std::vector<std::int64_t>& numbers = entry.numbers;
    const std::vector<std::string>& texts = entry.texts;
    switch (entry.kind) {
        case Kind::Load: form_.Load(); break;
        case Kind::Resize: form_.Resize(); break;
        case Kind::KeyDown: {
            const int key_code = static_cast<int>(numbers[0]);
            // A held key's auto-repeat comes down again without coming up.
            if (std::find(held_keys_.begin(), held_keys_.end(), key_code) == held_keys_.end()) {
                held_keys_.push_back(key_code);
            }
            form_.KeyDown(key_code, static_cast<int>(numbers[1]));
            break;
        }
        case Kind::KeyUp: {
            const int key_code = static_cast<int>(numbers[0]);
            std::erase(held_keys_, key_code);
            form_.KeyUp(key_code, static_cast<int>(numbers[1]));
            break;
        }
        case Kind::Click: {
            const Button& button = *control_named<Button>(form_, texts[0]);
            if (button.on_click) {
                button.on_click();
            }
            break;
        }
        case Kind::Text: {
            TextBox& box = *control_named<TextBox>(form_, texts[0]);
            // Text and selection are both in place before on_change runs, so the handler sees them
            // together.
            box.Text = texts[1];
            box.SelStart = static_cast<int>(numbers[0]);
            box.SelLength = static_cast<int>(numbers[1]);
            if (box.on_change) {
                box.on_change();
            }
            break;
        }
        case Kind::Slider: {
            Slider& slider = *control_named<Slider>(form_, texts[0]);
            // With Min 0 and Max 10, a value of 14 becomes 10. std::clamp needs its upper bound no
            // lower than its lower one, so Min 5 with Max 3 is treated as the range 5 to 5.
            slider.Value = std::clamp(static_cast<int>(numbers[0]), slider.Min,
                                      std::max(slider.Min, slider.Max));
            if (slider.on_change) {
                slider.on_change();
            }
            break;
        }
        default: throw std::logic_error("an entry that is not input was handed to the form");
    }
}

const std::string& FormInput::name_of(const Control& control) const {
    // Compares identity, not just presence: perform finds the control again by name alone, so the
    // name must lead back to this very control.
    if (form_.control_named(control.Name) != &control) {
        throw std::logic_error("input for a control the form does not hold");
    }
    return control.Name;
}

std::string FormInput::check(const Entry& entry) const {
    const std::vector<std::int64_t>& numbers = entry.numbers;
    switch (entry.kind) {
        case Kind::Load:
        case Kind::Resize:
        case Kind::KeyDown:
        case Kind::KeyUp: return {};
        case Kind::Click: return control_problem<Button>(form_, entry.texts[0], "a button");
        case Kind::Text: {
            if (std::string problem = control_problem<TextBox>(form_, entry.texts[0], "a text box");
                !problem.empty()) {
                return problem;
            }
            const auto length = static_cast<std::int64_t>(entry.texts[1].size());
            // Subtracting instead of adding start and length keeps huge recorded numbers from
            // overflowing. In a text of 5, start 3 allows a length up to 2, and start 5 with
            // length 0 is the caret at the end.
            const bool inside = numbers[0] >= 0 && numbers[1] >= 0 && numbers[0] <= length &&
                                numbers[1] <= length - numbers[0];
            return inside ? "" : "the selection lies outside the text";
        }
        case Kind::Slider: return control_problem<Slider>(form_, entry.texts[0], "a slider");
        default: return "not an input entry";
    }
}

} // namespace platform
