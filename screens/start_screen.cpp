/*
 * Lays out the start banner, the name entry and the two status labels, and draws the title as line
 * strokes. The constructor sets sizes, texts and starting visibility; adding to a form then
 * attaches the children to their frames and gives the name box the focus. The banner goes away by
 * itself at its timer's first tick, while the status labels start hidden and are left for other
 * code to show.
 */
#include "screens/start_screen.h"
#include "screens/layout.h"

#include <string_view>
#include <vector>

#include "hud/lettering.h"

namespace screens {
namespace {

constexpr float kStatusFontPoints = 41.25f;

// The title, lettered on the display's stroke grid at one and a half times
// its size and centred in the banner frame. As in the display's words, a
// one-stroke I takes half a letter's step.
platform::LineArray title_art(float frame_width, float frame_height) {
    constexpr std::string_view kTitle = "VOIDRIFT II";
    constexpr float kScale = 1.5f;
    constexpr float kStep = 2 * hud::kBoxWidth * kScale;
    auto step_after = [&](char letter) { return letter == 'I' ? kStep / 2 : kStep; };

    // Measured with the same steps as the drawing loop, or the title would sit off centre. Seven
    // full steps, the blank included, and four half steps for the I's make nine times kStep.
    float title_width = 0;
    for (char letter : kTitle) {
        title_width += step_after(letter);
    }
    float left = (frame_width - title_width) / 2;
    const float top = (frame_height - hud::kBoxHeight * kScale) / 2;
    std::vector<platform::Line> strokes;
    for (char letter : kTitle) {
        for (const platform::Line& stroke : hud::letter_strokes(letter, left, top, kScale)) {
            strokes.push_back(stroke);
        }
        left += step_after(letter);
    }
    // The array takes its size at construction, so the strokes are gathered and counted first.
    platform::LineArray art(static_cast<int>(strokes.size()));
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        art(static_cast<int>(i)) = strokes[i];
    }
    return art;
}

} // namespace

StartScreen::StartScreen(platform::Scheduler& scheduler)
    : copyright1(scheduler, "copyright1", 2500, true) {
    place(Copyright, 3120, 120, 4575, 735);
    Copyright.border = false;
    // Needs the frame's final width and height, so it follows the placing above.
    banner_art = title_art(Copyright.Width, Copyright.Height);

    place(Name_frame, 4920, 480, 2895, 975);
    Name_frame.Caption = "Enter your name:";
    place(Name_box, 120, 240, 2655, 285);
    Name_box.Text = "placeholder";
    Name_box.SelStart = 0;
    // The selection covers the whole text and is taken from its length, so the text must be set
    // first.
    Name_box.SelLength = static_cast<int>(Name_box.Text.size());
    place(Command5, 120, 600, 2655, 255);
    Command5.Caption = "That's my name!";

    for (platform::Label* label : {&paused_label, &Game_over}) {
        label->font_points = kStatusFontPoints;
        label->bold = true;
        label->centred = true;
        label->Visible = false;
    }
    place(paused_label, 2880, 1920, 2295, 975);
    paused_label.Caption = "Paused";
    place(Game_over, 2520, 2040, 3615, 855);
    Game_over.Caption = "GAME OVER";

    // The timer is used as a one-shot: its first tick hides the banner and then disables the
    // timer.
    copyright1.on_tick = [this] {
        Copyright.Visible = false;
        copyright1.set_enabled(false);
    };
}

void StartScreen::add_to(platform::Form& form) {
    form.add(Copyright, "Copyright");
    // The art is attached to the banner frame, matching the coordinates it was drawn in.
    form.add(banner_art, &Copyright);
    form.add(Name_frame, "Name_frame");
    form.add(Name_box, "Name_box", &Name_frame);
    form.add(Command5, "Command5", &Name_frame);
    form.add(paused_label, "paused_label");
    form.add(Game_over, "Game_over");
    form.focused = &Name_box;
}

void StartScreen::centre_name_frame(float window_width, float window_height) {
    centre(Name_frame, window_width, window_height);
}

} // namespace screens
