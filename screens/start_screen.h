#pragma once

#include <functional>

#include "platform/form.h"

namespace screens {

// What the window shows before play and around it: the start banner, the
// name-entry frame, and the two large status labels.
class StartScreen {
public:
    explicit StartScreen(platform::Scheduler& scheduler);
    void add_to(platform::Form& form);

    // Places the name frame in the middle of the window's outer size.
    void centre_name_frame(float window_width, float window_height);

    platform::Frame Copyright;
    platform::LineArray banner_art{0};
    platform::Frame Name_frame;
    platform::TextBox Name_box;
    platform::Button Command5;
    platform::Label paused_label;
    platform::Label Game_over;

    platform::Timer copyright1;
};

} // namespace screens
