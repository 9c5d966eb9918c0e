#include "platform/form.h"

namespace platform {

Form::Form() = default;

void Form::set_size(float client_width, float client_height, float outer_width,
                    float outer_height) {
    client_width_ = client_width;
    client_height_ = client_height;
    outer_width_ = outer_width;
    outer_height_ = outer_height;
}

void Form::PSet(float x, float y, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    points_.push_back(PlottedPoint{x, y, red, green, blue});
}

void Form::Refresh() {
    points_.clear();
    ++refresh_count_;
}

void Form::message_box(const std::string& text) {
    if (show_message) {
        show_message(text);
    }
}

void Form::unload() {
    unloaded_ = true;
    if (on_unload) {
        on_unload();
    }
}

void Form::add(Control& control, Frame* container) {
    control.container = container;
    controls_.push_back(&control);
}

void Form::add(LineArray& lines, Frame* container) {
    lines.container = container;
    line_arrays_.push_back(&lines);
}

void Form::add(Line& line, Frame* container) {
    single_lines_.push_back(PlacedLine{&line, container});
}

} // namespace platform
