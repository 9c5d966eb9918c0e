#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct Frame;

// A straight white line of the form, one logical pixel wide. Coordinates are
// twips in the client area of its container (the form or a frame).
struct Line {
    float X1 = 0;
    float Y1 = 0;
    float X2 = 0;
    float Y2 = 0;
    bool Visible = true;
};

// An indexed array of lines. Some arrays are laid out whole when the form is
// built; others grow by loading the next index, which copies element 0 and
// hides the copy.
class LineArray {
public:
    explicit LineArray(int initial_count = 1, bool visible = true);

    Line& operator()(int index);
    const Line& operator()(int index) const;
    int count() const { return static_cast<int>(lines_.size()); }
    // Creates element `index`, which must be the next one, as a hidden copy
    // of element 0.
    void load(int index);

    const std::vector<Line>& lines() const { return lines_; }

    Frame* container = nullptr;

private:
    std::vector<Line> lines_;
};

// Common placement of the form's widgets, in twips relative to the container.
// Polymorphic so that a driver can tell which kind of widget shows a control.
struct Control {
    virtual ~Control() = default;

    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    bool Visible = true;
    Frame* container = nullptr;
    // The name the form knows it by ("Command5"), unique in the form: demos
    // record input by it, so a control added later changes nothing old.
    std::string Name;

    // Visible itself and every container up to the form visible.
    bool shown() const;
};

struct Frame : Control {
    std::string Caption;
    bool border = true;
};

// A point is 1/72 inch and a twip 1/1440 inch: a label's size in points,
// times this, is its size in twips.
inline constexpr float kTwipsPerPoint = 20;

// Overlapping controls stack in the order the form lays them out, the later
// on top, and every box is opaque black over what lies under it, with one
// exception: a label over another label leaves its box out where that label
// is drawn, so both texts are seen. The game shows its two status labels
// together only on the game-over screen, where "Settings" puts "Paused" under
// the larger "GAME OVER"; an opaque "GAME OVER" would hide "Paused" whole,
// and "Paused" on top would blank out the middle of "GAME OVER". Over lines,
// dots and frames a label still covers what it stands on, as during a pause.
struct Label : Control {
    std::string Caption;
    float font_points = 8.25f;
    bool bold = false;
    bool centred = false;

    // The labels of its container the form laid out before this one, and so
    // under it (Form::add keeps the list).
    std::vector<const Label*> labels_under;
    // Those of them shown now: a driver leaves this label's box out wherever
    // it draws one of them.
    std::vector<const Label*> labels_seen_through() const;
};

struct Button : Control {
    std::string Caption;
    std::function<void()> on_click;
};

struct TextBox : Control {
    std::string Text;
    bool multi_line = false;
    bool border = true;
    // Selection in bytes of Text; typing replaces the selection.
    int SelStart = 0;
    int SelLength = 0;
    std::function<void()> on_change;
};

struct Slider : Control {
    int Min = 0;
    int Max = 10;
    int Value = 0;
    std::function<void()> on_change;
};

} // namespace platform
