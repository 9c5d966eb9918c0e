#pragma once

#include <functional>

#include "platform/form.h"
#include "world/world.h"

namespace screens {

// The options menu that doubles as the pause screen, with its settings
// frame (the turn-sensitivity slider) and help frame.
class OptionsMenu {
public:
    // Pausing is the world's; the status labels are the start screen's.
    OptionsMenu(platform::Form& form, world::World& world, platform::Label& paused_label,
                platform::Label& game_over_label);
    void add_to(platform::Form& form);

    // Esc and P: open the menu and pause, or close it and resume.
    void toggle();
    // Centres the three menu frames and places the status labels above the
    // options menu where it stood before this call moved it.
    void centre_menus();

    // Called after the slider moved, with its value and maximum.
    std::function<void(int value, int max)> on_turn_sensitivity_change;

    platform::Frame options_menu;
    platform::Button Command1;
    platform::Button Command6;
    platform::Button Command4;
    platform::Button Command2;
    platform::Frame Settings_menu;
    platform::Label Label1;
    platform::Slider Turn_sensitivity;
    platform::Button Command3;
    platform::Frame Controls_frame;
    platform::TextBox Text1;
    platform::Button Command7;

private:
    void return_to_game();

    platform::Form& form_;
    world::World& world_;
    platform::Label& paused_label_;
    platform::Label& game_over_label_;
};

} // namespace screens
