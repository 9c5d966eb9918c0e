/*
 * Builds the options, settings and help frames and wires their buttons to the pause state. The
 * world's paused flag decides whether the toggle opens or closes the menu, and the frames and
 * status labels are shown or hidden along with it. Positions are worked out again from the form's
 * current size each time the menu or the settings open, so a resized window is followed.
 */
#include "screens/options_menu.h"
#include "screens/layout.h"

namespace screens {
namespace {

constexpr const char* kHelpText =
    "Up - Accelerate Forward\r\n"
    "Left - Turn Left\r\n"
    "Down - Reverse Thrust\r\n"
    "Right - Turn Right\r\n"
    "\r\n"
    "Space - Fire\r\n"
    "Enter - Hyperspace Jump\r\n";

} // namespace

OptionsMenu::OptionsMenu(platform::Form& form, world::World& world, platform::Label& paused_label,
                         platform::Label& game_over_label)
    : form_(form), world_(world), paused_label_(paused_label), game_over_label_(game_over_label) {
    place(options_menu, 3360, 2760, 1695, 2175);
    options_menu.Caption = "Options";
    place(Command1, 120, 240, 1455, 375);
    Command1.Caption = "Settings";
    place(Command6, 120, 720, 1455, 375);
    Command6.Caption = "Help";
    place(Command4, 120, 1200, 1455, 375);
    Command4.Caption = "Return to Game";
    place(Command2, 120, 1680, 1455, 375);
    Command2.Caption = "Exit";

    place(Settings_menu, 5640, 3240, 2775, 2175);
    Settings_menu.Caption = "Settings";
    place(Label1, 120, 240, 2535, 255);
    Label1.Caption = "Turn sensitivity:";
    place(Turn_sensitivity, 120, 480, 2535, 255);
    Turn_sensitivity.Min = 1;
    Turn_sensitivity.Max = 100;
    // Set before the change handler is attached below, so this starting value is not reported
    // through it.
    Turn_sensitivity.Value = 100;
    place(Command3, 120, 1800, 2535, 255);
    Command3.Caption = "Return to Main Menu";

    place(Controls_frame, 8040, 120, 2055, 2175);
    Controls_frame.Caption = "Controls";
    place(Text1, 120, 240, 1815, 1455);
    Text1.Text = kHelpText;
    Text1.multi_line = true;
    Text1.border = false;
    place(Command7, 120, 1680, 1815, 375);
    Command7.Caption = "Main Menu";

    for (platform::Frame* frame : {&options_menu, &Settings_menu, &Controls_frame}) {
        frame->Visible = false;
    }

    // The handlers hold `this`, so the menu must stay at its address for as long as they can run.
    // This button works both ways: a click while the settings show hides them again.
    Command1.on_click = [this] {
        if (Settings_menu.Visible) {
            Settings_menu.Visible = false;
            return;
        }
        centre_menus();
        Settings_menu.Visible = true;
    };
    Command6.on_click = [this] { Controls_frame.Visible = true; };
    Command4.on_click = [this] { return_to_game(); };
    Command2.on_click = [this] { form_.unload(); };
    Command3.on_click = [this] { Settings_menu.Visible = false; };
    Command7.on_click = [this] { Controls_frame.Visible = false; };
    Turn_sensitivity.on_change = [this] {
        // Tested at each change, so the callback may be assigned after construction or left empty.
        if (on_turn_sensitivity_change) {
            on_turn_sensitivity_change(Turn_sensitivity.Value, Turn_sensitivity.Max);
        }
    };
}

// Each frame is added before its children, which name it as their parent; their coordinates in the
// constructor are relative to it.
void OptionsMenu::add_to(platform::Form& form) {
    form.add(options_menu, "options_menu");
    form.add(Command1, "Command1", &options_menu);
    form.add(Command6, "Command6", &options_menu);
    form.add(Command4, "Command4", &options_menu);
    form.add(Command2, "Command2", &options_menu);
    form.add(Settings_menu, "Settings_menu");
    form.add(Label1, "Label1", &Settings_menu);
    form.add(Turn_sensitivity, "Turn_sensitivity", &Settings_menu);
    form.add(Command3, "Command3", &Settings_menu);
    form.add(Controls_frame, "Controls_frame");
    form.add(Text1, "Text1", &Controls_frame);
    form.add(Command7, "Command7", &Controls_frame);
}

void OptionsMenu::toggle() {
    if (world_.paused != world::kFalse) {
        options_menu.Visible = false;
        world_.paused = world::kFalse;
        Controls_frame.Visible = false;
        paused_label_.Visible = false;
        return;
    }
    // Must come before the label choice below, because it shows the paused label as a side effect.
    centre_menus();
    world_.paused = world::kTrue;
    options_menu.Visible = true;
    // After game over the menu still pauses the world, but the game-over label takes the place of
    // the paused one, which has just been shown.
    if (world_.game_over != world::kFalse) {
        paused_label_.Visible = false;
        game_over_label_.Visible = true;
    } else {
        paused_label_.Visible = true;
    }
}

void OptionsMenu::return_to_game() {
    // With the game already running there is nothing to resume, and the frames and labels are left
    // untouched.
    if (world_.paused == world::kFalse) {
        return;
    }
    world_.paused = world::kFalse;
    Controls_frame.Visible = false;
    Settings_menu.Visible = false;
    options_menu.Visible = false;
    paused_label_.Visible = false;
}

void OptionsMenu::centre_menus() {
    const float w = form_.Width();
    const float h = form_.Height();
    centre(Controls_frame, w, h);
    paused_label_.Left = w / 2 - paused_label_.Width / 2;
    // Reads the menu's top before it is centred below, so the order affects the result. On the
    // first call the top is still 2760, and a label 975 high lands at 1785; a later call uses the
    // top that the previous one computed.
    paused_label_.Top = options_menu.Top - paused_label_.Height;
    game_over_label_.Left = w / 2 - game_over_label_.Width / 2;
    game_over_label_.Top = options_menu.Top - game_over_label_.Height;
    // Shown whatever the game's state, so a caller that wants it hidden must do that afterwards,
    // as the toggle does.
    paused_label_.Visible = true;
    centre(options_menu, w, h);
    centre(Settings_menu, w, h);
}

} // namespace screens
