#include "drivers/qt/form_window.h"

#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "drivers/qt/ending_signals.h"
#include "drivers/qt/timing_reports.h"
#include "drivers/qt/window_style.h"
#include "platform/scheduler.h"

namespace drivers::qt {
namespace {

// The window's bounds, in Qt's logical pixels, which the game's twips are
// counted in (15 to the pixel at any device pixel ratio).
//
// The game keeps positions in 16-bit twips, so the window's outer size must
// stay below 32767 twips (2184 px) or objects could not reach its far edges
// to wrap. The margin leaves room for a window manager's frame.
constexpr int kLargestClientSidePixels = 32767 / platform::Form::kTwipsPerPixel - 64;

// The smallest field in which the game is still the game: every menu is
// centred on the window, and the widest thing centred is the "GAME OVER"
// label (3615 twips), the tallest the options menu (2175) with a status label
// (975) above it, so twice that label's height beside the menu. The margin
// leaves room for a window manager's frame, which moves the centre by half
// its size. A window squeezed to nothing would pile every rock onto the
// craft and end the game.
constexpr int kFrameMarginPixels = 32;
constexpr int kSmallestClientWidthPixels =
    3615 / platform::Form::kTwipsPerPixel + kFrameMarginPixels;
constexpr int kSmallestClientHeightPixels =
    (2175 + 2 * 975) / platform::Form::kTwipsPerPixel + kFrameMarginPixels;

QSize within_bounds(const QSize& client) {
    return client.expandedTo({kSmallestClientWidthPixels, kSmallestClientHeightPixels})
        .boundedTo({kLargestClientSidePixels, kLargestClientSidePixels});
}

float to_twips(int pixels) {
    return static_cast<float>(pixels * platform::Form::kTwipsPerPixel);
}

} // namespace

FormWindow::FormWindow(platform::Form& form, Mode mode)
    : mode_(mode),
      pacer_(std::chrono::microseconds{platform::kShortestPeriodUs},
             [&form] { return form.scheduler().now_us(); }),
      clock_([this] { host_.wake(); }),
      host_(form, this, mode == Mode::Play ? &clock_ : nullptr),
      key_forwarder_(host_.input(), ask_for_detectable_auto_repeat()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPalette(white_on_black_palette());
    setFont(control_font());
    form.show_message = [this](const std::string& title, const std::string& text) {
        show_message(title, text);
    };
    form.on_unload = [this] { close(); };
}

FormWindow::~FormWindow() {
    form().show_message = nullptr;
    form().on_unload = nullptr;
    // The widgets' signal handlers refer to the views: the widgets go first.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        delete child;
    }
}

void FormWindow::start() {
    if (auto write = timing_log_writer()) {
        host_.keep_timing_log(std::move(write));
    }
    sync();
    setMinimumSize(kSmallestClientWidthPixels, kSmallestClientHeightPixels);
    setMaximumSize(kLargestClientSidePixels, kLargestClientSidePixels);
    resize(platform::to_pixels(platform::Form::kDesignClientWidthTwips),
           platform::to_pixels(platform::Form::kDesignClientHeightTwips));
    place_on_screen();
    show();
    if (mode_ == Mode::Play) {
        windowHandle()->installEventFilter(&key_forwarder_);
    }
    windowHandle()->installEventFilter(this);
    activateWindow();
}

// Centres the outer frame on the part of the screen that panels leave free,
// and keeps the whole frame there where it fits, its caption and buttons in
// reach; a frame too big for the screen keeps its top left corner on it.
// The frame's size is known only once a window manager has framed the
// window, so it is placed again when it first shows.
void FormWindow::place_on_screen() {
    const QRect available = screen()->availableGeometry();
    const QSize frame = frameGeometry().size();
    QRect placed(QPoint(), frame);
    placed.moveCenter(available.center());
    const auto within = [](int start, int length, int free_start, int free_length) {
        return std::max(free_start, std::min(start, free_start + free_length - length));
    };
    const QPoint frame_corner(
        within(placed.left(), frame.width(), available.left(), available.width()),
        within(placed.top(), frame.height(), available.top(), available.height()));
    // The client area is placed, not the frame: a frame position asks the
    // window manager to add the frame's margins, which Qt has already added,
    // and openbox put the window a caption's height too low.
    setGeometry(QRect(frame_corner + (geometry().topLeft() - frameGeometry().topLeft()), size()));
}

// A window manager frames the window only after it is shown, and Qt learns
// the frame's size as the framed window first comes into sight. Load reads
// the outer size to place the craft, the rocks and the name frame, so it
// waits for that moment: before the first picture is drawn, and with the
// frame already known. The frame is centred again then too.
bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!first_exposed_ && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        first_exposed_ = true;
        place_on_screen();
        if (mode_ == Mode::Play) {
            host_.load(window_sizes());
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* FormWindow::widget_for(const platform::Control& control) const {
    const auto* view = static_cast<const ControlView*>(host_.view_for(control));
    return view == nullptr ? nullptr : &view->widget();
}

void FormWindow::before_sync() {
    if (mode_ == Mode::Playback) {
        follow_model_size();
    }
}

std::unique_ptr<platform::View> FormWindow::make_view(platform::Control& control, std::size_t index,
                                                      platform::View* container) {
    QWidget* parent = container == nullptr ? this : &static_cast<ControlView*>(container)->widget();
    std::unique_ptr<ControlView> view = make_control_view(control, *parent, host_.input());
    stack_in_layout_order(index, view->widget());
    return view;
}

// Overlapping controls stack in the order the form laid them out, the later
// on top, however late their widgets were made.
void FormWindow::stack_in_layout_order(std::size_t index, QWidget& widget) const {
    const std::size_t count = form().controls().size();
    for (std::size_t later = index + 1; later < count; ++later) {
        const auto* view = static_cast<const ControlView*>(host_.view_at(later));
        if (view != nullptr && view->widget().parentWidget() == widget.parentWidget()) {
            widget.stackUnder(&view->widget());
            return;
        }
    }
}

void FormWindow::draw(platform::View* container, const std::vector<platform::PixelLine>& lines,
                      const std::vector<platform::PixelDot>& dots) {
    if (container == nullptr) {
        lines_ = to_qt_lines(lines);
        dots_ = dots;
        pacer_.request(*this);
        return;
    }
    auto& frame_view = static_cast<FrameView&>(*container);
    frame_view.set_lines(to_qt_lines(lines));
    pacer_.request(frame_view.widget());
}

void FormWindow::focus(platform::View* view) {
    if (view != nullptr) {
        static_cast<ControlView*>(view)->widget().setFocus(Qt::OtherFocusReason);
    }
}

// Qt leaves the focus on a widget hidden with its frame (it moves it on
// only while the window is active, and only to a widget that takes it),
// and the hidden name box would go on taking the player's keys.
void FormWindow::after_sync() {
    QWidget* focus = focusWidget();
    if (isVisible() && focus != nullptr && !focus->isVisible()) {
        focus->clearFocus();
    }
}

void FormWindow::show_caption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

// The form is handed the bounded size even while the window is outside its
// bounds (see resizeEvent), with the frame around it as it is.
platform::WindowSizes FormWindow::window_sizes() const {
    const QSize client = within_bounds(size());
    const QSize frame = frameGeometry().size() - size();
    return {to_twips(client.width()), to_twips(client.height()),
            to_twips(client.width() + frame.width()), to_twips(client.height() + frame.height())};
}

void FormWindow::report_size() {
    if (mode_ == Mode::Play) {
        host_.input().resize(window_sizes());
    }
}

// A demo gives the form the sizes it was recorded at; the window takes them
// on, so the picture is laid out as it was, whatever this screen allows.
void FormWindow::follow_model_size() {
    if (form().client_width() <= 0 || form().client_height() <= 0) {
        return;
    }
    const QSize recorded(platform::to_pixels(form().client_width()),
                         platform::to_pixels(form().client_height()));
    if (size() != recorded) {
        resize(recorded);
    }
}

void FormWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    paint_lines(painter, lines_);
    paint_dots(painter, dots_);
    report_first_paint();
}

// The minimum and maximum sizes are only hints to a window manager. With
// none, the X server carries out another client's resize request itself
// (xdotool windowsize 5000 5000, or 1 1), and Qt reports the size it made.
// The form reads that size bounded (see window_sizes), and the window asks
// to be brought back within its bounds, so the player sees the whole field
// and nothing beyond it. Where the request back is refused (a tiling window
// manager that gives the window its tile), the form still plays within the
// bounds.
void FormWindow::resizeEvent(QResizeEvent* /*event*/) {
    report_size();
    if (within_bounds(size()) != size()) {
        resize(within_bounds(size()));
    }
}

void FormWindow::moveEvent(QMoveEvent* /*event*/) {
    report_size();
}

void FormWindow::showEvent(QShowEvent* /*event*/) {
    report_size();
}

void FormWindow::show_message(const std::string& title, const std::string& text) {
    if (EndingSignals::arrived()) {
        return;
    }
    // The box waits inside a handler: show what the handler has done so far
    // behind it rather than the picture from before.
    sync();
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok, this);
    box.exec();
}

} // namespace drivers::qt
