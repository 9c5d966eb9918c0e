#pragma once

#include <string>
#include <vector>

#include "platform/driver_clock.h"
#include "platform/form.h"
#include "platform/form_host.h"

namespace drivers::headless {

// Runs a form with no window: a virtual clock, scripted keys, clicks and
// typing, and message boxes recorded instead of shown. Tests, benchmarks and
// soak runs drive the game through it.
class HeadlessDriver {
public:
    // Border a desktop adds around the client area, so that the outer size
    // the game reads differs from the client size, as in a real window.
    static constexpr float kBorderWidthTwips = 120;   // both sides together
    static constexpr float kCaptionHeightTwips = 450; // caption and both edges

    // `wake_policy` says how the virtual clock serves the timers: at every
    // due instant, or in the wake-ups the real window's clock makes.
    explicit HeadlessDriver(platform::Form& form, platform::WakePolicy wake_policy =
                                                      platform::WakePolicy::every_due_instant);

    // Sizes the window and runs the form's Load and first Resize events.
    void start(float client_width = platform::Form::kDesignClientWidthTwips,
               float client_height = platform::Form::kDesignClientHeightTwips);

    platform::Form& form() { return form_; }

    // Virtual time, in whole milliseconds or microseconds since start.
    void advance_ms(std::int64_t milliseconds);
    void advance_us(platform::Microseconds microseconds);
    platform::Microseconds now_us() const;

    void key_down(int key_code);
    void key_up(int key_code);
    // A key pressed and released at once.
    void press(int key_code);
    // The window loses the keyboard to another one, as a real window's
    // driver reports it.
    void lose_focus();

    // Clicks a button the player can see; throws std::logic_error when the
    // button or a frame holding it is hidden.
    void click(platform::Button& button);
    // Types into a text box as a player would: every character's key goes to
    // the form first, then the character replaces the selection.
    void type_text(platform::TextBox& box, const std::string& text);
    void move_slider(platform::Slider& slider, int value);
    // Resizes the client area; the outer size follows with the fixed border.
    // While a message box is open, the form takes the new sizes after it.
    void resize(float client_width, float client_height);

    // The message boxes shown so far: their texts, and their titles.
    const std::vector<std::string>& messages() const { return messages_; }
    const std::vector<std::string>& message_titles() const { return message_titles_; }

private:
    static platform::WindowSizes window_sizes(float client_width, float client_height);

    // The virtual clock as the form host reads it: an input sees every tick
    // due by now first, as in the real window. Waking at every due instant
    // leaves none; waking like the real clock may have left a timer due
    // before the next clock tick. The tests move the clock themselves, so
    // a wake-up asked for needs nothing done.
    class VirtualClock : public platform::DriverClock {
    public:
        explicit VirtualClock(const platform::Scheduler& scheduler) : scheduler_(scheduler) {}
        platform::Microseconds now_us() const override { return scheduler_.now_us(); }
        void wake_at(platform::Microseconds /*at_us*/) override {}

    private:
        const platform::Scheduler& scheduler_;
    };

    platform::Form& form_;
    platform::WakePolicy wake_policy_;
    VirtualClock clock_;
    platform::FormHost host_;
    std::vector<std::string> messages_;
    std::vector<std::string> message_titles_;
};

// The key code a typed character sends: letters send their capital (a typed
// "p" is the P key), digits and the space bar their own code, anything else 0.
int key_code_for(char character);

} // namespace drivers::headless
