#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/journal_entry.h"

namespace platform {

// A window's sizes as the form reads them, in twips: its client area, and
// the outer frame around it.
struct WindowSizes {
    float client_width = 0;
    float client_height = 0;
    float outer_width = 0;
    float outer_height = 0;

    bool operator==(const WindowSizes& other) const = default;
};

// The one way a driver hands input to a form: every event runs as one
// handler of the form and, while a demo is recorded, is written down with
// the instant it reached the form. A replay hands the recorded events back
// through the same path, so the two cannot differ in what they do.
//
// A handler that waits (its modal message box is open inside it) holds the
// input that comes meanwhile, since handlers never nest: the box has the
// keyboard, so a key pressed then is the box's and never reaches the form;
// everything else (the window's new sizes, keys let go, the keyboard lost,
// clicks, typing, slider moves) is delivered once the handler is over, in
// the order it came. Every driver hands its input over as it comes and
// leaves this rule to the form's input.
class FormInput {
public:
    // Runs a handler as one event of the form (a driver may do more around
    // it: catch its clock up first, bring its window in line after).
    using Deliver = std::function<void(const std::function<void()>&)>;

    FormInput(Form& form, Deliver deliver);

    // Runs as each input reaches the form, just before its handler: where a
    // driver logs what the form receives.
    std::function<void(const Entry&)> on_input;

    // The form's Load event and its first Resize, once the form has its
    // first sizes.
    void load();
    // The window's new sizes: the form takes them, then runs its Resize
    // event. Sizes the form already has bring no event (a window moved, or
    // shown again), and neither do sizes before Load, which reads them.
    void resize(const WindowSizes& sizes);
    // A key of the form's program_keys runs its action instead, while no
    // text box is in use (shown, with the focus): neither it nor its key-up
    // then reaches the form or a demo, and held down it acts once. With a
    // text box in use it types, and reaches the form, as any other key.
    void key_down(int key_code, int shift);
    // Only a key that is down comes up: a key-up the form never saw go down
    // (pressed in another window, or while a message box had the keyboard)
    // would let go of a key the game does not hold.
    void key_up(int key_code, int shift);
    // A key-up for every key held down now, as when the window loses the
    // keyboard: the player releases those keys where the form cannot hear
    // it, and a key nobody holds must not go on acting as held.
    void release_held_keys();
    // The driver calls this once a delivered handler has returned: what
    // waited for it is delivered now.
    void after_handler();
    // For a driver that cannot hand input over while a handler waits (a
    // page's script cannot call into a handler suspended in its dialog), so
    // keeps it until the handler is over: what `hand_over` hands over is
    // taken as come while the handler waited, then delivered as such.
    void take_input_kept_while_waiting(const std::function<void()>& hand_over);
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
    bool handler_waits() const;
    // Keeps `input` until the handler that waits is over; false when none
    // waits, and the input is delivered now.
    bool held_for_handler(std::function<void()> input);
    void deliver_entry(Entry entry, bool from_demo);
    void perform(const Entry& entry);
    const std::string& name_of(const Control& control) const;
    [[nodiscard]] std::string check(const Entry& entry) const;

    Form& form_;
    Deliver deliver_;
    // Key codes down now, in the order they went down.
    std::vector<int> held_keys_;
    std::vector<int> program_keys_down_;
    // The input that came while a handler waited, in the order it came.
    std::deque<std::function<void()>> held_for_handler_;
    bool taking_kept_input_ = false;
    bool loaded_ = false;
};

} // namespace platform
