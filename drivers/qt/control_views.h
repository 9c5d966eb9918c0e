#pragma once

#include <QLine>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/form_host.h"
#include "platform/form_input.h"

class QWidget;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace drivers::qt {

// A Qt widget standing for one control of the form, kept in step with it.
// The widget belongs to its parent widget; the view only points at it.
class ControlView : public platform::View {
public:
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    QWidget& widget() const { return *widget_; }
    // Brings the widget in line with the control, touching only what changed.
    void sync() override;

protected:
    ControlView(const platform::Control& control, QWidget* widget);
    virtual void sync_content() = 0;
    // Where the widget goes; the control's own place unless a kind needs more.
    virtual QRect placement() const;

private:
    const platform::Control& control_;
    QWidget* widget_;
    std::optional<QRect> shown_rect_;
    std::optional<bool> shown_visible_;
};

class FramePanel;

// A frame: an opaque black panel, with a grey rule around it and the caption
// at its top left, or bare when it has no border. It paints the lines it contains.
class FrameView : public ControlView {
public:
    FrameView(const platform::Frame& frame, QWidget& parent);
    // Takes the lines to show from the next paint on.
    void set_lines(std::vector<QLine> lines);

private:
    void sync_content() override;

    const platform::Frame& frame_;
    FramePanel* panel_;
    std::optional<std::string> shown_caption_;
};

// A label: white text on its black box, in DejaVu Sans at the label's size,
// the box left out over the labels it lets through (platform::Label). The
// status labels' big bold lettering is wider than the labels themselves, so
// a centred label grows sideways about its centre until its text fits.
class LabelView : public ControlView {
public:
    LabelView(const platform::Label& label, QWidget& parent);

private:
    void sync_content() override;
    QRect placement() const override;
    QLabel& label() const;

    const platform::Label& model_;
    std::optional<std::string> shown_caption_;
    int text_width_ = 0;
};

// A button: clicked with the mouse, or reached with Tab and clicked with
// Enter or Space; the game's key table sees those keys all the same.
class ButtonView : public ControlView {
public:
    ButtonView(const platform::Button& button, QWidget& parent, platform::FormInput& input);

private:
    void sync_content() override;
    QPushButton& button() const;

    const platform::Button& model_;
    std::optional<std::string> shown_caption_;
};

// A single-line text box. What the player types goes back into Text, with
// the selection, and raises the box's change event.
class LineEditView : public ControlView {
public:
    LineEditView(platform::TextBox& box, QWidget& parent, platform::FormInput& input);

private:
    void sync_content() override;
    // The widget's selection, or its cursor as an empty one, in bytes.
    struct Selection {
        int start;
        int length;
    };
    Selection selection() const;

    QLineEdit& edit() const;
    void record_edit(const QString& text);
    void record_selection();

    platform::TextBox& model_;
    platform::FormInput& input_;
    std::optional<std::string> shown_text_;
};

// A multi-line text box, shown read-only: the game only displays text in it.
// Lines are never wrapped; the font shrinks until the longest line fits, as
// the help text is laid out for a narrower font than DejaVu Sans.
class TextPanelView : public ControlView {
public:
    TextPanelView(const platform::TextBox& box, QWidget& parent);

private:
    void sync_content() override;
    QPlainTextEdit& panel() const;
    void fit_font(const QString& text, int width);

    const platform::TextBox& model_;
    std::optional<std::string> shown_text_;
    std::optional<int> fitted_width_;
};

// A horizontal slider that never takes the keyboard focus.
class SliderView : public ControlView {
public:
    SliderView(platform::Slider& slider, QWidget& parent, platform::FormInput& input);

private:
    void sync_content() override;
    QSlider& slider() const;

    platform::Slider& model_;
    platform::FormInput& input_;
    struct Range {
        int min;
        int max;
        int value;
        bool operator==(const Range&) const = default;
    };
    std::optional<Range> shown_range_;
};

// The view for a control of any kind, its widget a child of `parent`.
std::unique_ptr<ControlView> make_control_view(platform::Control& control, QWidget& parent,
                                               platform::FormInput& input);

} // namespace drivers::qt
