/*
 * Drives a form from code, without a user at a window. Loading, keys, clicks, edits and resizes go
 * through the host, while time is moved on through the form's scheduler under the wake policy
 * given at construction. Message boxes are collected in two lists instead of being shown.
 */
#include "drivers/headless/headless_driver.h"

#include <cctype>
#include <stdexcept>

namespace drivers::headless {

HeadlessDriver::HeadlessDriver(platform::Form& form, platform::WakePolicy wake_policy)
    : form_(form),
      wake_policy_(wake_policy),
      clock_(form.scheduler()),
      host_(form, nullptr, &clock_) {
    // The form keeps a callback holding this driver's address, so the driver must neither move nor
    // be destroyed while the form can still show a message. Both lists grow together: one index
    // gives a title and its text.
    form_.show_message = [this](const std::string& title, const std::string& text) {
        message_titles_.push_back(title);
        messages_.push_back(text);
    };
}

platform::WindowSizes HeadlessDriver::window_sizes(float client_width, float client_height) {
    return {client_width, client_height, client_width + kBorderWidthTwips,
            client_height + kCaptionHeightTwips};
}

void HeadlessDriver::start(float client_width, float client_height) {
    host_.load(window_sizes(client_width, client_height));
}

void HeadlessDriver::advance_ms(std::int64_t milliseconds) {
    advance_us(milliseconds * 1000);
}

void HeadlessDriver::advance_us(platform::Microseconds microseconds) {
    platform::Scheduler& scheduler = form_.scheduler();
    scheduler.advance_to(scheduler.now_us() + microseconds, wake_policy_);
}

platform::Microseconds HeadlessDriver::now_us() const {
    return form_.scheduler().now_us();
}

void HeadlessDriver::key_down(int key_code) {
    host_.input().key_down(key_code, 0);
}

void HeadlessDriver::key_up(int key_code) {
    host_.input().key_up(key_code, 0);
}

void HeadlessDriver::press(int key_code) {
    // Time is not advanced between the two calls; to hold a key, use key_down, an advance, then
    // key_up.
    key_down(key_code);
    key_up(key_code);
}

void HeadlessDriver::lose_focus() {
    host_.input().release_held_keys();
}

void HeadlessDriver::click(platform::Button& button) {
    if (!button.shown()) {
        throw std::logic_error("click on a hidden button: " + button.Caption);
    }
    host_.input().click(button);
}

void HeadlessDriver::type_text(platform::TextBox& box, const std::string& text) {
    form_.focused = &box;
    for (char character : text) {
        const int code = key_code_for(character);
        key_down(code);
        // Shadows the parameter, which the loop still walks. The box is read afresh for each
        // character, after its key-down. Typing x over "abcd" with SelStart 1 and SelLength 2
        // gives "axd", caret at 2.
        std::string text = box.Text;
        text.replace(static_cast<std::size_t>(box.SelStart),
                     static_cast<std::size_t>(box.SelLength), 1, character);
        host_.input().edit_text(box, text, box.SelStart + 1, 0);
        key_up(code);
    }
}

void HeadlessDriver::move_slider(platform::Slider& slider, int value) {
    if (!slider.shown()) {
        throw std::logic_error("move of a hidden slider");
    }
    host_.input().move_slider(slider, value);
}

void HeadlessDriver::resize(float client_width, float client_height) {
    host_.input().resize(window_sizes(client_width, client_height));
}

int key_code_for(char character) {
    // The character tests are undefined for negative values, which a plain char can hold.
    const auto byte = static_cast<unsigned char>(character);
    if (std::isalpha(byte) != 0) {
        // Both cases share one code: 'a' and 'A' give 65.
        return std::toupper(byte);
    }
    if (std::isdigit(byte) != 0 || character == ' ') {
        return byte;
    }
    // Punctuation and other bytes carry keyboard-layout codes that no game key
    // uses; their ASCII values would collide with the arrow keys (37..40).
    return 0;
}

} // namespace drivers::headless
