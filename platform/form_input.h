#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/journal_entry.h"

namespace platform {

// The one way a driver hands input to a form: every event runs as one
// handler of the form and, while a demo is recorded, is written down with
// the instant it reached the form. A replay hands the recorded events back
// through the same path, so the two cannot differ in what they do.
class FormInput {
public:
    // Runs a handler as one event of the form (a driver may do more around
    // it: catch its clock up first, bring its window in line after).
    using Deliver = std::function<void(const std::function<void()>&)>;

    FormInput(Form& form, Deliver deliver);

    // Runs as each input reaches the form, just before its handler: where a
    // driver logs what the form receives.
    std::function<void(const Entry&)> on_input;

    void load();
    // The form's Resize event, after the driver has set the new sizes.
    void resize();
    // A key of the form's program_keys runs its action instead, while no
    // text box is in use (shown, with the focus): neither it nor its key-up
    // then reaches the form or a demo, and held down it acts once. With a
    // text box in use it types, and reaches the form, as any other key.
    void key_down(int key_code, int shift);
    // A key let go while a handler runs (its message box has taken the
    // keyboard) comes up once the handler is over, since handlers never
    // nest: a key nobody holds must not go on acting as held.
    void key_up(int key_code, int shift);
    // A key-up for every key held down now, as when the window loses the
    // keyboard: the player releases those keys where the form cannot hear
    // it, and a key nobody holds must not go on acting as held. While a
    // handler runs (its message box has taken the keyboard), the key-ups
    // wait for it to end, since handlers never nest.
    void release_held_keys();
    // The driver calls this once a delivered handler has returned: what
    // waited for it is delivered now.
    void after_handler();
    void click(const Button& button);
    // The box's text and selection as the player left them, then its change
    // event.
    void edit_text(const TextBox& box, const std::string& text, int sel_start, int sel_length);
    // The value is kept within the slider's range.
    void move_slider(const Slider& slider, int value);

    // Performs a recorded input entry at its recorded instant. Returns empty
    // text, or what makes the entry impossible on this form (a control that
    // is not there or of another kind, a selection outside the text).
    [[nodiscard]] std::string replay(const Entry& entry);

private:
    void deliver_entry(Entry entry, bool from_demo);
    void perform(const Entry& entry);
    const std::string& name_of(const Control& control) const;
    [[nodiscard]] std::string check(const Entry& entry) const;

    Form& form_;
    Deliver deliver_;
    // Key codes down now, in the order they went down.
    std::vector<int> held_keys_;
    std::vector<int> program_keys_down_;
    bool release_after_handler_ = false;
    struct KeyUp {
        int key_code;
        int shift;
    };
    std::vector<KeyUp> key_ups_after_handler_;
};

} // namespace platform
