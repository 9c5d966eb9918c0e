/*
 * Shows each control of the form in a Qt widget and carries changes both ways. Towards the widget,
 * sync() lets the kind's sync_content() push what differs from a remembered shown_ value, then
 * applies place and visibility. Towards the form, signal handlers hand clicks, edits and slider
 * moves to the FormInput. Text and slider handlers also update the remembered value, and the
 * matching sync_content() blocks signals while it writes, so neither direction echoes the other.
 * The views keep references to the controls and the input, which must therefore outlive them.
 */
#include "drivers/qt/control_views.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <stdexcept>

#include "drivers/qt/pixel_drawing.h"
#include "drivers/qt/window_style.h"

namespace drivers::qt {

// Drawn here rather than by a style's group box: the style paints its box
// from an image, which loads Qt's image plugins for a line of grey.
class FramePanel : public QWidget {
public:
    FramePanel(bool border, QWidget& parent) : QWidget(&parent), border_(border) {
        // Qt fills the panel with its palette's background before paintEvent runs, so the code
        // there only adds to a blank panel.
        setAutoFillBackground(true);
    }

    // Replacing these schedules no repaint by itself, unlike set_caption.
    std::vector<QLine> lines;

    void set_caption(QString caption) {
        caption_ = std::move(caption);
        update();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        if (border_) {
            paint_border(painter);
        }
        // Painted last, so a line that crosses the rule or the caption lies over it.
        paint_lines(painter, lines);
    }

private:
    // A grey rule around the frame, its top halfway down the caption, which
    // stands on black in a gap of the rule near the left.
    void paint_border(QPainter& painter) const {
        constexpr int kCaptionIndent = 8;
        constexpr int kCaptionGap = 2;
        const QFontMetrics metrics(font());
        const int rule_top = metrics.height() / 2;
        painter.setPen(palette().color(QPalette::Mid));
        // With a one-pixel pen drawRect covers one pixel more than the size it is given, hence the
        // -1. In a panel 100 by 60 with a font 14 high, the rule starts at row 7 and is given 99
        // by 52, so it ends on column 99 and row 59, the last ones inside.
        painter.drawRect(0, rule_top, width() - 1, height() - 1 - rule_top);
        if (caption_.isEmpty()) {
            return;
        }
        const int caption_width = metrics.horizontalAdvance(caption_);
        // Wipes the rule behind the caption, so it must come after the rectangle and before the
        // text. A caption 40 pixels wide clears columns 6 to 49 and is then written from column 8.
        painter.fillRect(kCaptionIndent - kCaptionGap, 0, caption_width + 2 * kCaptionGap,
                         metrics.height(), palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        // drawText takes the baseline, so the ascent puts the top of the text at the panel's top
        // edge.
        painter.drawText(kCaptionIndent, metrics.ascent(), caption_);
    }

    bool border_;
    QString caption_;
};

// A label's widget: it paints its own black box, left out wherever a label
// it lets through is drawn (platform::Label), then its text.
class LabelWidget : public QLabel {
public:
    LabelWidget(const platform::Label& model, QWidget& parent) : QLabel(&parent), model_(model) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        // Starts as the whole label and loses the area of each visible sibling that the model
        // lists; a hidden one cuts no hole.
        QRegion box(rect());
        const std::vector<const platform::Label*> seen = model_.labels_seen_through();
        for (const QObject* sibling : parentWidget()->children()) {
            const auto* other = dynamic_cast<const LabelWidget*>(sibling);
            if (other != nullptr && other->isVisible() &&
                std::find(seen.begin(), seen.end(), &other->model_) != seen.end()) {
                // Geometry is relative to the parent, while painting is relative to this label.
                // With this label at (100, 50), one at (120, 60) cuts its hole from (20, 10).
                box -= other->geometry().translated(-pos());
            }
        }
        {
            // The inner block ends this painter before QLabel opens its own, as a widget can have
            // only one active painter at a time.
            QPainter painter(this);
            painter.setClipRegion(box);
            painter.fillRect(rect(), palette().color(backgroundRole()));
        }
        // The clip went with the painter above, so the text is drawn over the holes too.
        QLabel::paintEvent(event);
    }

private:
    const platform::Label& model_;
};

namespace {

QString to_qt(const std::string& text) {
    return QString::fromStdString(text);
}

// Number of UTF-16 units in `count` bytes of `text` from `begin`, both clamped
// to the text; Text and the selection count bytes, Qt counts UTF-16 units.
int utf16_length(const std::string& text, int begin, int count) {
    // For "aéb", four bytes in UTF-8, begin 0 and count 3 give 2 units, as é takes two bytes but
    // one unit. A count past the end stops at the end, and a negative one gives 0.
    const auto size = static_cast<int>(text.size());
    const int from = std::clamp(begin, 0, size);
    const int to = std::clamp(from + count, from, size);
    return static_cast<int>(
        QString::fromUtf8(text.data() + from, static_cast<qsizetype>(to - from)).size());
}

int utf8_length(const QString& text) {
    return static_cast<int>(text.toUtf8().size());
}

// Inner margin of a multi-line text box, and the room its text layout keeps
// free at the end of a line for the cursor.
constexpr int kTextMargin = 1;
constexpr int kCursorWidth = 1;

} // namespace

ControlView::ControlView(const platform::Control& control, QWidget* widget)
    : control_(control), widget_(widget) {}

QRect ControlView::placement() const {
    return pixel_rect(control_);
}

void ControlView::sync() {
    // Content goes first because a label's placement depends on the text width measured there.
    sync_content();
    const QRect rect = placement();
    // An empty optional differs from any value, so the first sync applies everything, even a
    // default place or an empty caption.
    if (rect != shown_rect_) {
        widget_->setGeometry(rect);
        shown_rect_ = rect;
    }
    // A hidden frame's widget hides its children with it, as the form's
    // frames hide what they contain.
    if (control_.Visible != shown_visible_) {
        widget_->setVisible(control_.Visible);
        shown_visible_ = control_.Visible;
    }
}

FrameView::FrameView(const platform::Frame& frame, QWidget& parent)
    : ControlView(frame, new FramePanel(frame.border, parent)), frame_(frame) {
    panel_ = static_cast<FramePanel*>(&widget());
}

void FrameView::set_lines(std::vector<QLine> lines) {
    panel_->lines = std::move(lines);
}

void FrameView::sync_content() {
    if (frame_.Caption != shown_caption_) {
        panel_->set_caption(to_qt(frame_.Caption));
        shown_caption_ = frame_.Caption;
    }
}

LabelView::LabelView(const platform::Label& label, QWidget& parent)
    : ControlView(label, new LabelWidget(label, parent)), model_(label) {
    QLabel& shown = this->label();
    // Keeps Qt from guessing that a caption with tags in it is rich text.
    shown.setTextFormat(Qt::PlainText);
    QFont font = control_font();
    font.setPixelSize(platform::to_pixels(label.font_points * platform::kTwipsPerPoint));
    font.setBold(label.bold);
    shown.setFont(font);
    if (label.centred) {
        shown.setAlignment(Qt::AlignCenter);
    } else {
        shown.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        shown.setWordWrap(true);
    }
}

QLabel& LabelView::label() const {
    return static_cast<QLabel&>(widget());
}

void LabelView::sync_content() {
    if (model_.Caption != shown_caption_) {
        label().setText(to_qt(model_.Caption));
        // Measured in the font set by the constructor, so it stays valid until the caption
        // changes.
        text_width_ = label().fontMetrics().horizontalAdvance(label().text());
        shown_caption_ = model_.Caption;
    }
}

QRect LabelView::placement() const {
    QRect rect = pixel_rect(model_);
    const int missing = text_width_ - rect.width();
    if (model_.centred && missing > 0) {
        // An odd pixel goes to the right: a label 100 wide with text 131 wide lacks 31, moves its
        // left edge by 15 and its right edge by 16, and ends up 131 wide.
        rect.adjust(-missing / 2, 0, missing - missing / 2, 0);
    }
    return rect;
}

namespace {

// A button reached with Tab and clicked with Enter or Space, as a player
// with no mouse starts the game. The arrows steer the craft and so never
// move the focus on to the next button, as they do in a plain QPushButton.
class KeyboardButton : public QPushButton {
public:
    explicit KeyboardButton(QWidget& parent) : QPushButton(&parent) {
        // Tab reaches the button, but a mouse click does not move the focus to it.
        setFocusPolicy(Qt::TabFocus);
        // A QPushButton takes Enter as a click only when it is a default or auto-default button;
        // Space works regardless.
        setAutoDefault(true);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            // An ignored key event goes on to the parent widget instead of stopping here.
            case Qt::Key_Down: event->ignore(); break;
            default: QPushButton::keyPressEvent(event);
        }
    }
};

} // namespace

ButtonView::ButtonView(const platform::Button& button, QWidget& parent, platform::FormInput& input)
    : ControlView(button, new KeyboardButton(parent)), model_(button) {
    QPushButton& shown = this->button();
    // The connection lasts as long as the widget and holds the view and the input by address, so
    // both must exist whenever the button can be clicked.
    QObject::connect(&shown, &QPushButton::clicked, &shown,
                     [this, &input] { input.click(model_); });
}

QPushButton& ButtonView::button() const {
    return static_cast<QPushButton&>(widget());
}

void ButtonView::sync_content() {
    if (model_.Caption != shown_caption_) {
        button().setText(to_qt(model_.Caption));
        shown_caption_ = model_.Caption;
    }
}

LineEditView::LineEditView(platform::TextBox& box, QWidget& parent, platform::FormInput& input)
    : ControlView(box, new QLineEdit(&parent)), model_(box), input_(input) {
    QLineEdit& shown = edit();
    shown.setFrame(box.border);
    // textEdited comes only from the player's editing, not from setText.
    QObject::connect(&shown, &QLineEdit::textEdited, &shown,
                     [this](const QString& text) { record_edit(text); });
    // Both signals are needed: a cursor moved with nothing selected changes no selection, yet
    // SelStart must follow it.
    QObject::connect(&shown, &QLineEdit::selectionChanged, &shown, [this] { record_selection(); });
    QObject::connect(&shown, &QLineEdit::cursorPositionChanged, &shown,
                     [this] { record_selection(); });
}

QLineEdit& LineEditView::edit() const {
    return static_cast<QLineEdit&>(widget());
}

void LineEditView::record_edit(const QString& text) {
    const std::string edited = text.toStdString();
    // Noted before the form hears of the edit, so a later sync leaves the widget and its cursor
    // alone unless the form has put some other text in the box.
    shown_text_ = edited;
    const Selection selected = selection();
    input_.edit_text(model_, edited, selected.start, selected.length);
}

LineEditView::Selection LineEditView::selection() const {
    const QLineEdit& shown = edit();
    const QString text = shown.text();
    const bool selected = shown.hasSelectedText();
    // selectionStart() is -1 when nothing is selected, so the cursor stands in. A cursor after
    // "né" is at unit 2, which becomes byte 3.
    const int start = selected ? shown.selectionStart() : shown.cursorPosition();
    const int length = selected ? static_cast<int>(shown.selectedText().size()) : 0;
    return Selection{utf8_length(text.left(start)), utf8_length(text.mid(start, length))};
}

void LineEditView::record_selection() {
    const Selection selected = selection();
    model_.SelStart = selected.start;
    model_.SelLength = selected.length;
}

void LineEditView::sync_content() {
    // The model's selection is applied only along with a new text.
    if (model_.Text == shown_text_) {
        return;
    }
    // Setting the text moves the cursor; the model's selection must not
    // follow it before it has been applied.
    const QSignalBlocker blocker(edit());
    edit().setText(to_qt(model_.Text));
    // The start is the number of units in the first SelStart bytes, and the length is counted from
    // there.
    edit().setSelection(utf16_length(model_.Text, 0, model_.SelStart),
                        utf16_length(model_.Text, model_.SelStart, model_.SelLength));
    shown_text_ = model_.Text;
}

TextPanelView::TextPanelView(const platform::TextBox& box, QWidget& parent)
    : ControlView(box, new QPlainTextEdit(&parent)), model_(box) {
    QPlainTextEdit& shown = panel();
    shown.setReadOnly(true);
    shown.setFocusPolicy(Qt::NoFocus);
    shown.setFrameShape(box.border ? QFrame::StyledPanel : QFrame::NoFrame);
    shown.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shown.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shown.setLineWrapMode(QPlainTextEdit::NoWrap);
    shown.document()->setDocumentMargin(kTextMargin);
}

QPlainTextEdit& TextPanelView::panel() const {
    return static_cast<QPlainTextEdit&>(widget());
}

void TextPanelView::sync_content() {
    // A new width needs a new fit even when the text is the same.
    const int width = pixel_rect(model_).width();
    if (model_.Text == shown_text_ && width == fitted_width_) {
        return;
    }
    QString text = to_qt(model_.Text);
    // fit_font splits at the newline alone, so a carriage return left in would be measured as part
    // of its line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    fit_font(text, width);
    panel().setPlainText(text);
    // Keeps the model's own text, not the converted one, which would differ from it at every sync
    // when the text has such line breaks.
    shown_text_ = model_.Text;
    fitted_width_ = width;
}

void TextPanelView::fit_font(const QString& text, int width) {
    constexpr int kSmallestPixels = 6;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Starts from the parent's font, not the panel's last one, so the text can grow back when it
    // gets shorter or the box wider. That font must have its size in pixels, since pixelSize() is
    // -1 for one set in points.
    QFont font = panel().parentWidget()->font();
    // A box 300 pixels wide with no frame leaves 300 - 2 - 1 = 297 for the text.
    const int room = width - 2 * (kTextMargin + panel().frameWidth()) - kCursorWidth;
    // When no size fits, the loop ends with the smallest one set, and longer lines are cut off at
    // the edge.
    for (int pixels = font.pixelSize(); pixels >= kSmallestPixels; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        const bool fits = std::all_of(lines.begin(), lines.end(), [&](const QString& line) {
            return metrics.horizontalAdvance(line) <= room;
        });
        if (fits) {
            break;
        }
    }
    panel().setFont(font);
}

SliderView::SliderView(platform::Slider& slider, QWidget& parent, platform::FormInput& input)
    : ControlView(slider, new QSlider(Qt::Horizontal, &parent)), model_(slider), input_(input) {
    QSlider& shown = this->slider();
    shown.setFocusPolicy(Qt::NoFocus);
    shown.setAutoFillBackground(true);
    QObject::connect(&shown, &QSlider::valueChanged, &shown, [this](int value) {
        // Recorded before the form is told, so a sync finds a difference only if the form settles
        // on another value or range.
        shown_range_ = Range{model_.Min, model_.Max, value};
        input_.move_slider(model_, value);
    });
}

QSlider& SliderView::slider() const {
    return static_cast<QSlider&>(widget());
}

void SliderView::sync_content() {
    const Range range{model_.Min, model_.Max, model_.Value};
    if (range == shown_range_) {
        return;
    }
    // valueChanged also fires for changes made in code, and setRange can cause one by clamping the
    // old value; unblocked, either would reach the form as the player's move.
    const QSignalBlocker blocker(slider());
    // The range goes first because setValue clamps to it: going from 0..10 to 0..100 with value
    // 50, the other order would leave 10.
    slider().setRange(range.min, range.max);
    slider().setValue(range.value);
    shown_range_ = range;
}

std::unique_ptr<ControlView> make_control_view(platform::Control& control, QWidget& parent,
                                               platform::FormInput& input) {
    if (auto* frame = dynamic_cast<platform::Frame*>(&control)) {
        return std::make_unique<FrameView>(*frame, parent);
    }
    if (auto* label = dynamic_cast<platform::Label*>(&control)) {
        return std::make_unique<LabelView>(*label, parent);
    }
    if (auto* button = dynamic_cast<platform::Button*>(&control)) {
        return std::make_unique<ButtonView>(*button, parent, input);
    }
    if (auto* box = dynamic_cast<platform::TextBox*>(&control)) {
        // The multi-line view gets no input object, as nothing in it can be edited.
        if (box->multi_line) {
            return std::make_unique<TextPanelView>(*box, parent);
        }
        return std::make_unique<LineEditView>(*box, parent, input);
    }
    if (auto* slider = dynamic_cast<platform::Slider*>(&control)) {
        return std::make_unique<SliderView>(*slider, parent, input);
    }
    // A new kind of control needs its own branch above, or building its view ends here.
    throw std::logic_error("the form holds a control of a kind no widget shows");
}

} // namespace drivers::qt
