#include "platform/form_input.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace platform {
namespace {

using journal::Entry;
using journal::Kind;

template <typename ControlKind>
ControlKind* control_at(const Form& form, std::int64_t index) {
    const std::vector<Control*>& controls = form.controls();
    if (index < 0 || index >= static_cast<std::int64_t>(controls.size())) {
        return nullptr;
    }
    return dynamic_cast<ControlKind*>(controls[static_cast<std::size_t>(index)]);
}

} // namespace

FormInput::FormInput(Form& form, Deliver deliver) : form_(form), deliver_(std::move(deliver)) {}

void FormInput::load() {
    deliver_entry(Entry{.kind = Kind::Load}, false);
}

void FormInput::resize() {
    deliver_entry(Entry{.kind = Kind::Resize}, false);
}

void FormInput::key_down(int key_code, int shift) {
    deliver_entry(Entry{.kind = Kind::KeyDown, .numbers = {key_code, shift}}, false);
}

void FormInput::key_up(int key_code, int shift) {
    deliver_entry(Entry{.kind = Kind::KeyUp, .numbers = {key_code, shift}}, false);
}

void FormInput::release_held_keys() {
    // Each key-up takes its key off the list.
    const std::vector<int> held = held_keys_;
    for (const int key_code : held) {
        key_up(key_code, 0);
    }
}

void FormInput::click(const Button& button) {
    deliver_entry(Entry{.kind = Kind::Click, .numbers = {index_of(button)}}, false);
}

void FormInput::edit_text(const TextBox& box, const std::string& text, int sel_start,
                          int sel_length) {
    deliver_entry(
        Entry{
            .kind = Kind::Text, .numbers = {index_of(box), sel_start, sel_length}, .texts = {text}},
        false);
}

void FormInput::move_slider(const Slider& slider, int value) {
    deliver_entry(Entry{.kind = Kind::Slider, .numbers = {index_of(slider), value}}, false);
}

std::string FormInput::replay(const Entry& entry) {
    std::string problem = check(entry);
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
            form_.recorder()->record(entry);
        }
        if (on_input) {
            on_input(entry);
        }
        perform(entry);
    });
}

void FormInput::perform(const Entry& entry) {
    const std::vector<std::int64_t>& numbers = entry.numbers;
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
            const Button& button = *control_at<Button>(form_, numbers[0]);
            if (button.on_click) {
                button.on_click();
            }
            break;
        }
        case Kind::Text: {
            TextBox& box = *control_at<TextBox>(form_, numbers[0]);
            box.Text = entry.texts[0];
            box.SelStart = static_cast<int>(numbers[1]);
            box.SelLength = static_cast<int>(numbers[2]);
            if (box.on_change) {
                box.on_change();
            }
            break;
        }
        case Kind::Slider: {
            Slider& slider = *control_at<Slider>(form_, numbers[0]);
            slider.Value = std::clamp(static_cast<int>(numbers[1]), slider.Min,
                                      std::max(slider.Min, slider.Max));
            if (slider.on_change) {
                slider.on_change();
            }
            break;
        }
        default: throw std::logic_error("an entry that is not input was handed to the form");
    }
}

int FormInput::index_of(const Control& control) const {
    const std::vector<Control*>& controls = form_.controls();
    const auto found = std::find(controls.begin(), controls.end(), &control);
    if (found == controls.end()) {
        throw std::logic_error("input for a control the form does not hold");
    }
    return static_cast<int>(found - controls.begin());
}

std::string FormInput::check(const Entry& entry) const {
    const std::vector<std::int64_t>& numbers = entry.numbers;
    switch (entry.kind) {
        case Kind::Load:
        case Kind::Resize:
        case Kind::KeyDown:
        case Kind::KeyUp: return {};
        case Kind::Click:
            return control_at<Button>(form_, numbers[0]) != nullptr
                       ? ""
                       : "control " + std::to_string(numbers[0]) + " is not a button";
        case Kind::Text: {
            if (control_at<TextBox>(form_, numbers[0]) == nullptr) {
                return "control " + std::to_string(numbers[0]) + " is not a text box";
            }
            const auto length = static_cast<std::int64_t>(entry.texts[0].size());
            const bool inside = numbers[1] >= 0 && numbers[2] >= 0 && numbers[1] <= length &&
                                numbers[2] <= length - numbers[1];
            return inside ? "" : "the selection lies outside the text";
        }
        case Kind::Slider:
            return control_at<Slider>(form_, numbers[0]) != nullptr
                       ? ""
                       : "control " + std::to_string(numbers[0]) + " is not a slider";
        default: return "not an input entry";
    }
}

} // namespace platform
