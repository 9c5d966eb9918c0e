#include "platform/form_host.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace platform {

FormHost::FormHost(Form& form, FormView* view, DriverClock* clock)
    : form_(form),
      view_(view),
      input_(form, [this](const std::function<void()>& handler) { deliver(handler); }) {
    if (clock != nullptr) {
        clock_.emplace(form, *clock, [this] {
            input_.after_handler();
            sync();
        });
    }
}

void FormHost::load(const WindowSizes& sizes) {
    input_.resize(sizes);
    if (clock_) {
        clock_->restart();
    }
    input_.load();
}

void FormHost::deliver(const std::function<void()>& handler) {
    Scheduler& scheduler = form_.scheduler();
    if (scheduler.dispatching()) {
        return;
    }
    if (clock_) {
        clock_->catch_up();
    }
    scheduler.dispatch(handler);
    input_.after_handler();
    sync();
    if (clock_) {
        clock_->rearm();
    }
}

void FormHost::wake() {
    if (clock_) {
        clock_->wake();
    }
}

void FormHost::keep_timing_log(std::function<void(const std::string&)> write) {
    TimingLog& log = timing_log_.emplace(std::move(write));
    log.log_timer_ticks(form_.scheduler());
    input_.on_input = [&log, this](const Entry& entry) { log.log_input(entry, form_); };
}

View* FormHost::view_at(std::size_t index) const {
    return index < views_.size() ? views_[index].get() : nullptr;
}

View* FormHost::view_for(const Control& control) const {
    const std::vector<Control*>& controls = form_.controls();
    const auto found = std::find(controls.begin(), controls.end(), &control);
    return found == controls.end() ? nullptr
                                   : view_at(static_cast<std::size_t>(found - controls.begin()));
}

void FormHost::sync() {
    if (view_ == nullptr) {
        return;
    }
    view_->before_sync();
    add_missing_views();
    for (const std::unique_ptr<View>& view : views_) {
        if (view != nullptr) {
            view->sync();
        }
    }
    sync_drawing();
    sync_focus();
    view_->after_sync();
    if (form_.Caption != shown_caption_) {
        view_->show_caption(form_.Caption);
        shown_caption_ = form_.Caption;
    }
}

// A control gets its view when it is first shown, not when the form lays
// it out: menus and labels a player never opens cost neither the memory of
// their views nor what those would bring in.
void FormHost::add_missing_views() {
    const std::vector<Control*>& controls = form_.controls();
    views_.resize(controls.size());
    for (std::size_t index = 0; index < controls.size(); ++index) {
        Control& control = *controls[index];
        if (views_[index] != nullptr || !control.shown()) {
            continue;
        }
        View* container = nullptr;
        if (control.container != nullptr) {
            container = view_for(*control.container);
            if (container == nullptr) {
                throw std::logic_error("a control is laid out before the frame that holds it");
            }
        }
        views_[index] = view_->make_view(control, index, container);
        if (const auto* frame = dynamic_cast<const Frame*>(&control)) {
            frame_pictures_.push_back(FramePicture{frame, views_[index].get(), {}});
        }
    }
}

// A Refresh that plots the same dots again leaves the picture as it was, so
// comparing the dots themselves is enough to see that the picture changed.
void FormHost::sync_drawing() {
    std::vector<PixelLine> lines = visible_lines(form_, nullptr);
    std::vector<PixelDot> dots = plotted_dots(form_);
    if (lines != form_lines_ || dots != form_dots_) {
        form_lines_ = std::move(lines);
        form_dots_ = std::move(dots);
        view_->draw(nullptr, form_lines_, form_dots_);
    }
    for (FramePicture& picture : frame_pictures_) {
        std::vector<PixelLine> frame_lines = visible_lines(form_, picture.frame);
        if (frame_lines != picture.lines) {
            picture.lines = std::move(frame_lines);
            view_->draw(picture.view, picture.lines, {});
        }
    }
}

void FormHost::sync_focus() {
    if (form_.focused == shown_focus_) {
        return;
    }
    View* view = form_.focused == nullptr ? nullptr : view_for(*form_.focused);
    // Focus on a box not shown yet is given once its view exists.
    if (form_.focused == nullptr || view != nullptr) {
        view_->focus(view);
        shown_focus_ = form_.focused;
    }
}

} // namespace platform
