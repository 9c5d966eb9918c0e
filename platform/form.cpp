/*
 * Keeps the form's state between the driver and the game. Sizes, file contents and closed message
 * boxes are stored or passed on here and, while a recorder is set, also written to it. Controls
 * and lines register by address through add, so they must stay alive and in place as long as the
 * form uses them.
 */
#include "platform/form.h"

#include <stdexcept>
#include <utility>

namespace platform {

Form::Form(std::vector<std::string> timer_order, std::string name)
    : scheduler_(std::move(timer_order)), name_(std::move(name)) {}

void Form::set_recorder(Recorder* recorder) {
    recorder_ = recorder;
    scheduler_.set_recorder(recorder);
}

void Form::set_size(float client_width, float client_height, float outer_width,
                    float outer_height) {
    if (recorder_ != nullptr) {
        recorder_->record(Entry{.kind = Kind::Size,
                                .at = scheduler_.now_us(),
                                .sizes = {client_width, client_height, outer_width, outer_height}});
    }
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

void Form::message_box(const std::string& text, const std::string& subject) {
    // With no show_message installed nothing is shown, yet the message is still recorded. Name
    // "Snake" with subject "demo.txt" gives the title "Snake - demo.txt".
    if (show_message) {
        show_message(subject.empty() ? name_ : name_ + " - " + subject, text);
    }
    // Written once the player has closed the box, as the game goes on then.
    if (recorder_ != nullptr) {
        recorder_->record(Entry{.kind = Kind::Message, .at = scheduler_.now_us(), .texts = {text}});
    }
}

TextFileRead Form::read_text_file(const std::string& name, std::uintmax_t limit) {
    TextFileRead file =
        file_source ? file_source(name, limit) : platform::read_text_file(name, limit);
    // A failed read is recorded as well, as opened 0 with its error text.
    if (recorder_ != nullptr) {
        recorder_->record(
            Entry{.kind = Kind::File,
                  .numbers = {file.opened ? 1 : 0, static_cast<std::int64_t>(file.length)},
                  .texts = {name, file.error, file.text}});
    }
    return file;
}

void Form::unload() {
    // Set before the callback, so that on_unload already finds unloaded() true.
    unloaded_ = true;
    if (on_unload) {
        on_unload();
    }
}

void Form::add(Control& control, std::string name, Frame* container) {
    // Checked before anything changes, so a refused control leaves the form as it was.
    if (name.empty() || control_named(name) != nullptr) {
        throw std::logic_error("a control needs a name of its own in the form: \"" + name + "\"");
    }
    control.Name = std::move(name);
    control.container = container;
    if (auto* label = dynamic_cast<Label*>(&control)) {
        // The new label joins controls_ only after this loop, so it never lists itself; labels in
        // another container are left out.
        for (const Control* earlier : controls_) {
            const auto* under = dynamic_cast<const Label*>(earlier);
            if (under != nullptr && under->container == container) {
                label->labels_under.push_back(under);
            }
        }
    }
    controls_.push_back(&control);
}

void Form::fold_frame_hash(std::uint64_t& running_hash) {
    running_hash = world_checksum();
    ++frames_hashed_;
}

Control* Form::control_named(std::string_view name) const {
    for (Control* control : controls_) {
        if (control->Name == name) {
            return control;
        }
    }
    return nullptr;
}

void Form::add(LineArray& lines, Frame* container) {
    lines.container = container;
    line_arrays_.push_back(&lines);
}

void Form::add(Line& line, Frame* container) {
    // A Line has no container field, so its frame is kept beside the pointer.
    single_lines_.push_back(PlacedLine{&line, container});
}

} // namespace platform
