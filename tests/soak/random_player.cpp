#include "tests/soak/random_player.h"

#include <algorithm>
#include <array>

namespace soak {
namespace {

constexpr float kTwipsPerPixel = platform::Form::kTwipsPerPixel;

// The keys that steer, fire and jump are held; Esc and P, which open and
// close the options menu, are mostly tapped.
constexpr std::array<int, 6> kHeldKeys{
    platform::key::kLeft, platform::key::kUp,    platform::key::kRight,
    platform::key::kDown, platform::key::kSpace, platform::key::kEnter,
};
constexpr std::array<int, 2> kMenuKeys{platform::key::kEscape, platform::key::kP};
// Keys the game has no use for, the NUL a dead key may send among them.
constexpr std::array<int, 4> kOtherKeys{0, 'A', 'Z', 255};

std::string key_name(int key_code) {
    switch (key_code) {
        case platform::key::kEnter: return "Enter";
        case platform::key::kEscape: return "Esc";
        case platform::key::kSpace: return "Space";
        case platform::key::kLeft: return "Left";
        case platform::key::kUp: return "Up";
        case platform::key::kRight: return "Right";
        case platform::key::kDown: return "Down";
        case platform::key::kP: return "P";
        default: return "key " + std::to_string(key_code);
    }
}

std::string size_text(ClientSize size) {
    return std::to_string(static_cast<int>(size.width)) + " x " +
           std::to_string(static_cast<int>(size.height)) + " twips";
}

} // namespace

RandomPlayer::RandomPlayer(std::uint64_t seed) : random_(seed) {}

bool RandomPlayer::chance(double probability) {
    return std::uniform_real_distribution<double>(0, 1)(random_) < probability;
}

int RandomPlayer::between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

platform::Microseconds RandomPlayer::wait() {
    constexpr platform::Microseconds kMillisecond = 1000;
    if (away_) {
        away_ = false;
        return platform::Microseconds{between(120, 300)} * 60'000 * kMillisecond;
    }
    if (chance(0.001)) {
        return between(1, 15) * 60'000 * kMillisecond;
    }
    if (chance(0.14)) {
        return between(400, 8000) * kMillisecond;
    }
    return between(5, 400) * kMillisecond;
}

platform::Microseconds RandomPlayer::linger_after_game_over() {
    return platform::Microseconds{between(0, 10'000)} * 1000;
}

// Whole pixels, as a real window has: the designed sizes, sizes so small
// that the rocks cannot miss the craft, and the largest screens, wider than
// 16-bit twips reach.
ClientSize RandomPlayer::any_size() {
    const double kind = std::uniform_real_distribution<double>(0, 1)(random_);
    int width = 0;
    int height = 0;
    if (kind < 0.55) {
        width = between(130, 1700);
        height = between(100, 1200);
    } else if (kind < 0.85) {
        width = between(0, 60);
        height = between(0, 60);
    } else {
        width = between(1700, 3840);
        height = between(1200, 2160);
    }
    return {static_cast<float>(width) * kTwipsPerPixel,
            static_cast<float>(height) * kTwipsPerPixel};
}

ClientSize RandomPlayer::opening_size() {
    if (chance(0.75)) {
        return {platform::Form::kDesignClientWidthTwips, platform::Form::kDesignClientHeightTwips};
    }
    return any_size();
}

std::string RandomPlayer::act(game::Form1& form, drivers::headless::HeadlessDriver& driver) {
    if (chance(0.000025)) {
        return walk_away(form, driver);
    }
    if (form.start_screen().Name_frame.Visible && chance(0.8)) {
        return type_name(form, driver);
    }
    if (chance(0.35)) {
        return use_menus(form, driver);
    }
    if (chance(0.03)) {
        return resize(driver);
    }
    return use_keys(driver);
}

std::string RandomPlayer::type_name(game::Form1& form, drivers::headless::HeadlessDriver& driver) {
    platform::Button& confirm = form.start_screen().Command5;
    if (confirm.shown() && chance(0.4)) {
        driver.click(confirm);
        return "click \"" + confirm.Caption + "\"";
    }
    std::string name(static_cast<std::size_t>(between(0, 16)), '\0');
    for (char& byte : name) {
        byte = static_cast<char>(between(0, 255));
    }
    driver.type_text(form.start_screen().Name_box, name);
    return "type " + std::to_string(name.size()) + " bytes as a name";
}

// Clicks one of the menu buttons on screen, or moves the slider. "Exit" is
// rare: it ends the program, and the run goes on with a new one.
std::string RandomPlayer::use_menus(game::Form1& form, drivers::headless::HeadlessDriver& driver) {
    screens::OptionsMenu& menu = form.options();
    if (menu.Command2.shown() && chance(0.02)) {
        driver.click(menu.Command2);
        return "click \"" + menu.Command2.Caption + "\"";
    }
    if (menu.Turn_sensitivity.shown() && chance(0.3)) {
        const int value = between(-10, 110);
        driver.move_slider(menu.Turn_sensitivity, value);
        return "move the slider to " + std::to_string(value);
    }
    std::vector<platform::Button*> shown;
    for (platform::Button* button :
         {&menu.Command1, &menu.Command6, &menu.Command4, &menu.Command3, &menu.Command7}) {
        if (button->shown()) {
            shown.push_back(button);
        }
    }
    if (shown.empty()) {
        const int key = kMenuKeys[static_cast<std::size_t>(between(0, 1))];
        driver.press(key);
        return "tap " + key_name(key);
    }
    platform::Button& button =
        *shown[static_cast<std::size_t>(between(0, static_cast<int>(shown.size()) - 1))];
    driver.click(button);
    return "click \"" + button.Caption + "\"";
}

// Holds keys down, lets them go (some never pressed), repeats a held key as
// the keyboard's auto-repeat does, and taps the menu keys.
std::string RandomPlayer::use_keys(drivers::headless::HeadlessDriver& driver) {
    if (!held_keys_.empty() && chance(0.45)) {
        const auto index =
            static_cast<std::size_t>(between(0, static_cast<int>(held_keys_.size()) - 1));
        const int key = held_keys_[index];
        held_keys_.erase(held_keys_.begin() + static_cast<std::ptrdiff_t>(index));
        driver.key_up(key);
        return "release " + key_name(key);
    }
    if (chance(0.05)) {
        const int key = kOtherKeys[static_cast<std::size_t>(between(0, 3))];
        driver.press(key);
        return "tap " + key_name(key);
    }
    if (chance(0.03)) {
        const int key = kHeldKeys[static_cast<std::size_t>(between(0, 5))];
        driver.key_up(key);
        return "release " + key_name(key) + ", held or not";
    }
    if (chance(0.06)) {
        const int key = kMenuKeys[static_cast<std::size_t>(between(0, 1))];
        driver.press(key);
        return "tap " + key_name(key);
    }
    const int key = kHeldKeys[static_cast<std::size_t>(between(0, 5))];
    driver.key_down(key);
    const bool repeat = std::find(held_keys_.begin(), held_keys_.end(), key) != held_keys_.end();
    if (!repeat) {
        held_keys_.push_back(key);
    }
    return (repeat ? "repeat " : "hold ") + key_name(key);
}

// Pauses with the fire key jammed and leaves for hours: the fire timer runs
// on while nothing moves, so no shot dies and the particle table fills up.
std::string RandomPlayer::walk_away(game::Form1& form, drivers::headless::HeadlessDriver& driver) {
    if (form.world().paused == world::kFalse) {
        driver.press(platform::key::kEscape);
    }
    driver.key_down(platform::key::kSpace);
    if (std::find(held_keys_.begin(), held_keys_.end(), platform::key::kSpace) ==
        held_keys_.end()) {
        held_keys_.push_back(platform::key::kSpace);
    }
    away_ = true;
    return "pause, jam Space and walk away";
}

std::string RandomPlayer::resize(drivers::headless::HeadlessDriver& driver) {
    const ClientSize size = any_size();
    driver.resize(size.width, size.height);
    return "resize the window to " + size_text(size);
}

} // namespace soak
