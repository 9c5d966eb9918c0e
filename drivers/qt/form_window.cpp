#include "drivers/qt/form_window.h"

#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "drivers/qt/timing_reports.h"
#include "drivers/qt/window_style.h"

namespace drivers::qt {
namespace {

std::chrono::microseconds display_frame_period(const QScreen* screen) {
    constexpr double kUsualRefreshHz = 60;
    const double hz =
        screen != nullptr && screen->refreshRate() > 1 ? screen->refreshRate() : kUsualRefreshHz;
    return std::chrono::microseconds{static_cast<std::int64_t>(1e6 / hz)};
}

// The game keeps positions in 16-bit twips, so the window's outer size must
// stay below 32767 twips (2184 px) or objects could not reach its far edges
// to wrap. The margin leaves room for a window manager's frame.
constexpr int kLargestClientSidePixels = 32767 / platform::Form::kTwipsPerPixel - 64;

float to_twips(int pixels) {
    return static_cast<float>(pixels * platform::Form::kTwipsPerPixel);
}

} // namespace

FormWindow::FormWindow(platform::Form& form, Mode mode)
    : form_(form),
      mode_(mode),
      pacer_(display_frame_period(screen())),
      clock_(form.scheduler(),
             [this] {
                 input_.after_handler();
                 sync();
             }),
      input_(form, [this](const std::function<void()>& handler) { deliver(handler); }),
      key_forwarder_(input_, ask_for_detectable_auto_repeat()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPalette(white_on_black_palette());
    setFont(control_font());
    form_.show_message = [this](const std::string& text) { show_message(text); };
    form_.on_unload = [this] { close(); };
    input_.on_input = [](const platform::Entry& entry) {
        if (entry.kind == platform::Kind::KeyDown || entry.kind == platform::Kind::KeyUp) {
            log_key(entry.kind == platform::Kind::KeyDown ? KeyAction::kDown : KeyAction::kUp,
                    static_cast<int>(entry.numbers[0]));
        }
    };
}

FormWindow::~FormWindow() {
    form_.show_message = nullptr;
    form_.on_unload = nullptr;
    // The widgets' signal handlers refer to the views: the widgets go first.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        delete child;
    }
}

void FormWindow::start() {
    log_timer_ticks(form_.scheduler());
    sync();
    setMaximumSize(kLargestClientSidePixels, kLargestClientSidePixels);
    resize(to_pixels(platform::Form::kDesignClientWidthTwips),
           to_pixels(platform::Form::kDesignClientHeightTwips));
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
            report_size();
            clock_.restart();
            input_.load();
            loaded_ = true;
            input_.resize();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormWindow::deliver(const std::function<void()>& handler) {
    platform::Scheduler& scheduler = form_.scheduler();
    if (scheduler.dispatching()) {
        return;
    }
    if (mode_ == Mode::Play) {
        clock_.catch_up();
    }
    scheduler.dispatch(handler);
    input_.after_handler();
    sync();
    if (mode_ == Mode::Play) {
        clock_.rearm();
    }
}

QWidget* FormWindow::widget_for(const platform::Control& control) const {
    const auto found = view_of_.find(&control);
    return found == view_of_.end() ? nullptr : &found->second->widget();
}

void FormWindow::sync() {
    if (mode_ == Mode::Playback) {
        follow_model_size();
    } else if (size_pending_) {
        report_size();
    }
    add_missing_views();
    for (const std::unique_ptr<ControlView>& view : views_) {
        if (view != nullptr) {
            view->sync();
        }
    }
    sync_drawing();
    sync_focus();
    if (form_.Caption != shown_caption_) {
        setWindowTitle(QString::fromStdString(form_.Caption));
        shown_caption_ = form_.Caption;
    }
}

// A control gets its widget when it is first shown, not when the form lays
// it out: menus and labels a player never opens cost neither the memory of
// their widgets nor the fonts and code those widgets would bring in.
void FormWindow::add_missing_views() {
    const std::vector<platform::Control*>& controls = form_.controls();
    views_.resize(controls.size());
    for (std::size_t index = 0; index < controls.size(); ++index) {
        platform::Control& control = *controls[index];
        if (views_[index] != nullptr || !control.shown()) {
            continue;
        }
        QWidget* parent = this;
        if (control.container != nullptr) {
            parent = widget_for(*control.container);
            if (parent == nullptr) {
                throw std::logic_error("a control is laid out before the frame that holds it");
            }
        }
        std::unique_ptr<ControlView> view = make_control_view(control, *parent, input_);
        stack_in_layout_order(index, view->widget());
        view_of_[&control] = view.get();
        if (auto* frame_view = dynamic_cast<FrameView*>(view.get())) {
            frame_views_.emplace_back(static_cast<const platform::Frame*>(&control), frame_view);
        }
        views_[index] = std::move(view);
    }
}

// Overlapping controls stack in the order the form laid them out, the later
// on top, however late their widgets were made.
void FormWindow::stack_in_layout_order(std::size_t index, QWidget& widget) const {
    for (std::size_t later = index + 1; later < views_.size(); ++later) {
        if (views_[later] != nullptr &&
            views_[later]->widget().parentWidget() == widget.parentWidget()) {
            widget.stackUnder(&views_[later]->widget());
            return;
        }
    }
}

// A Refresh that plots the same dots again leaves the picture as it was, so
// comparing the dots themselves is enough to see that the picture changed.
void FormWindow::sync_drawing() {
    std::vector<QLine> lines = visible_lines(form_, nullptr);
    std::vector<Dot> dots = plotted_dots(form_);
    if (lines != lines_ || dots != dots_) {
        lines_ = std::move(lines);
        dots_ = std::move(dots);
        pacer_.request(*this);
    }
    for (const auto& [frame, view] : frame_views_) {
        if (view->set_lines(visible_lines(form_, frame))) {
            pacer_.request(view->widget());
        }
    }
}

void FormWindow::sync_focus() {
    if (form_.focused != shown_focus_) {
        QWidget* widget = form_.focused == nullptr ? nullptr : widget_for(*form_.focused);
        if (widget != nullptr) {
            widget->setFocus(Qt::OtherFocusReason);
        }
        // Focus on a box not shown yet is given once its widget exists.
        if (form_.focused == nullptr || widget != nullptr) {
            shown_focus_ = form_.focused;
        }
    }
    // Qt leaves the focus on a widget hidden with its frame (it moves it on
    // only while the window is active, and only to a widget that takes it),
    // and the hidden name box would go on taking the player's keys.
    QWidget* focus = focusWidget();
    if (isVisible() && focus != nullptr && !focus->isVisible()) {
        focus->clearFocus();
    }
}

void FormWindow::report_size() {
    if (mode_ == Mode::Playback) {
        return;
    }
    // A window resized while a handler waits on a message box takes its new
    // size once the handler is over: a demo can only replay sizes set
    // between handlers.
    if (form_.scheduler().dispatching()) {
        size_pending_ = true;
        return;
    }
    size_pending_ = false;
    const QRect outer = frameGeometry();
    const float client_width = to_twips(width());
    const float client_height = to_twips(height());
    const float outer_width = to_twips(outer.width());
    const float outer_height = to_twips(outer.height());
    if (client_width == form_.client_width() && client_height == form_.client_height() &&
        outer_width == form_.Width() && outer_height == form_.Height()) {
        return;
    }
    form_.set_size(client_width, client_height, outer_width, outer_height);
    if (loaded_) {
        input_.resize();
    }
}

// A demo gives the form the sizes it was recorded at; the window takes them
// on, so the picture is laid out as it was, whatever this screen allows.
void FormWindow::follow_model_size() {
    if (form_.client_width() <= 0 || form_.client_height() <= 0) {
        return;
    }
    const QSize recorded(to_pixels(form_.client_width()), to_pixels(form_.client_height()));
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

void FormWindow::resizeEvent(QResizeEvent* /*event*/) {
    report_size();
}

void FormWindow::moveEvent(QMoveEvent* /*event*/) {
    report_size();
}

void FormWindow::showEvent(QShowEvent* /*event*/) {
    report_size();
}

void FormWindow::show_message(const std::string& text) {
    // The box waits inside a handler: show what the handler has done so far
    // behind it rather than the picture from before.
    sync();
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(form_.Caption),
                    QString::fromStdString(text), QMessageBox::Ok, this);
    box.exec();
}

} // namespace drivers::qt
