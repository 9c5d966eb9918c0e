#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/checksum.h"
#include "platform/controls.h"
#include "platform/journal_recorder.h"
#include "platform/scheduler.h"
#include "platform/text_file.h"

namespace platform {

// A dot plotted on the form; it lasts until the next Refresh.
struct PlottedPoint {
    float x = 0;
    float y = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// Key codes the form's key events carry.
namespace key {
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kM = 77;
inline constexpr int kP = 80;
// Every letter and digit is its upper-case ASCII code, in order from these.
inline constexpr int kA = 'A';
inline constexpr int k0 = '0';
// A key the game has no code for.
inline constexpr int kNone = 0;

// The shift state a key event carries: a bit for each of Shift, Ctrl and Alt
// held down.
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;
} // namespace key

// The one window of the game, as plain state. A driver (the Qt window or the
// headless test driver) shows it, feeds it events and drives its scheduler.
class Form {
public:
    // Size of a dot plotted with PSet, in pixels.
    static constexpr int kDrawWidthPixels = 3;
    static constexpr int kTwipsPerPixel = 15;
    // The client area the form is designed with, and every window opens at.
    static constexpr float kDesignClientWidthTwips = 10185;
    static constexpr float kDesignClientHeightTwips = 7275;

    // `timer_order` names every timer of the form, in the order they fire
    // when due at the same instant (see Scheduler). `name` is the program's,
    // which titles its message boxes.
    explicit Form(std::vector<std::string> timer_order, std::string name = {});
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Scheduler& scheduler() { return scheduler_; }
    const Scheduler& scheduler() const { return scheduler_; }

    // While a demo is recorded, everything the drivers hand the form and
    // everything the game reads from outside it goes to `recorder`.
    void set_recorder(Recorder* recorder);
    Recorder* recorder() const { return recorder_; }
    // Whether the game folds a checksum of the world into a running hash at
    // the end of every frame tick. Only a demo's recording and its replay
    // compare checksums, so they alone turn it on, whichever driver shows
    // the form: normal play does not pay for it.
    bool keeps_frame_hashes() const { return keeps_frame_hashes_; }
    void keep_frame_hashes() { keeps_frame_hashes_ = true; }
    // Called by the game at the end of every frame tick while it keeps frame
    // hashes: `running_hash` becomes the checksum of the whole world, which
    // holds it, so it carries every frame before.
    void fold_frame_hash(std::uint64_t& running_hash);
    // A checksum of the whole world the form shows and holds: its sizes and
    // caption, every control with its place, visibility and caption, text or
    // value, every line, every plotted dot, every timer's schedule, and the
    // game's own state. Two worlds with the same checksum look and play alike.
    std::uint64_t world_checksum() const;
    // Frames folded so far: the number a replay names a frame by.
    std::uint64_t frames_hashed() const { return frames_hashed_; }

    // Outer size of the window in twips, frame and caption included. Only
    // the driver writes it.
    float Width() const { return outer_width_; }
    float Height() const { return outer_height_; }
    float client_width() const { return client_width_; }
    float client_height() const { return client_height_; }
    void set_size(float client_width, float client_height, float outer_width, float outer_height);

    std::string Caption;

    // Plots a dot in twips; it stays until the next Refresh.
    void PSet(float x, float y, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // Repaints the window now: the black background and the controls stay,
    // every plotted dot goes.
    void Refresh();
    const std::vector<PlottedPoint>& points() const { return points_; }
    std::uint64_t refresh_count() const { return refresh_count_; }

    // Shows a modal message box with an OK button and returns when it is
    // closed. Every box is titled with the program's name, never with the
    // caption, which the frame rate takes over; a message about one thing
    // among several (a file) has `subject` after it, so that two boxes of
    // the same text tell apart.
    void message_box(const std::string& text, const std::string& subject = {});
    const std::string& name() const { return name_; }
    // Reads a whole text file, from the disk or, in a replay, from the demo.
    [[nodiscard]] TextFileRead read_text_file(const std::string& name, std::uintmax_t limit);
    // Where the game's file reads are answered from, when not straight from
    // the working directory: a replay's demo, or the working directory with
    // the game's shipped files behind it.
    std::function<TextFileRead(const std::string& name, std::uintmax_t limit)> file_source;

    // Adds the game's own state to a checksum of the whole world; the form
    // adds its controls, lines, dots and timers itself.
    virtual void add_world_to(Checksum& /*checksum*/) const {}

    // Closes the window and ends the program.
    void unload();
    bool unloaded() const { return unloaded_; }

    // Keys the program takes for itself, before the form's handlers (the
    // sound's mute): see FormInput::key_down.
    std::map<int, std::function<void()>> program_keys;

    // Installed by the driver.
    std::function<void(const std::string& title, const std::string& text)> show_message;
    std::function<void()> on_unload;

    // Events the game handles; the driver calls them through the scheduler's
    // dispatch so that they never nest with timer ticks.
    virtual void Load() {}
    virtual void Resize() {}
    virtual void KeyDown(int /*key_code*/, int /*shift*/) {}
    virtual void KeyUp(int /*key_code*/, int /*shift*/) {}

    // The form's parts register once each, in the order they are laid out;
    // a container of nullptr is the form itself. A control's name must be
    // one no other control of the form has.
    void add(Control& control, std::string name, Frame* container = nullptr);
    void add(LineArray& lines, Frame* container = nullptr);
    void add(Line& line, Frame* container = nullptr);

    // Everything the drivers show, in creation order (later on top; Label
    // tells how a label over another is drawn).
    const std::vector<Control*>& controls() const { return controls_; }
    // The control of that name, or nullptr.
    Control* control_named(std::string_view name) const;
    const std::vector<LineArray*>& line_arrays() const { return line_arrays_; }
    struct PlacedLine {
        Line* line;
        Frame* container;
    };
    const std::vector<PlacedLine>& single_lines() const { return single_lines_; }
    // The text box that receives typed characters, if any.
    TextBox* focused = nullptr;

private:
    Scheduler scheduler_;
    std::string name_;
    Recorder* recorder_ = nullptr;
    bool keeps_frame_hashes_ = false;
    std::uint64_t frames_hashed_ = 0;
    float client_width_ = 0;
    float client_height_ = 0;
    float outer_width_ = 0;
    float outer_height_ = 0;
    std::vector<PlottedPoint> points_;
    std::uint64_t refresh_count_ = 0;
    bool unloaded_ = false;
    std::vector<Control*> controls_;
    std::vector<LineArray*> line_arrays_;
    std::vector<PlacedLine> single_lines_;
};

} // namespace platform
