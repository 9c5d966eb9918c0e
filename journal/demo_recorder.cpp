#include "journal/demo_recorder.h"

#include <algorithm>

#include "journal/entry_format.h"
#include "platform/form.h"

namespace journal {
namespace {

// Entries the driver hands the form; a replay performs them itself, so a
// checksum taken just before one sees the same world in the replay. The
// others (files read, clock readings, message boxes) happen inside the
// game's handlers, which a replay runs whole.
bool is_driven(Kind kind) {
    return kind == Kind::Size || kind == Kind::Wake || is_input(kind);
}

} // namespace

DemoRecorder::DemoRecorder(const std::string& path, std::uint64_t seed) : path_(path) {
    if (std::string reason = file_.create(path, platform::TextStream::Sharing::exclusive);
        !reason.empty()) {
        problem_ = "Could not record the demo " + path + ": " + reason;
        return;
    }
    if (std::string reason = file_.write(header_line() + "\n"); !reason.empty()) {
        problem_ = "Could not write the demo " + path + ": " + reason;
        return;
    }
    writing_ = true;
    write(Entry{.kind = Kind::Seed, .words = {seed}});
}

DemoRecorder::~DemoRecorder() {
    if (form_ != nullptr) {
        form_->set_recorder(nullptr);
    }
}

std::function<std::uint64_t()> DemoRecorder::recording(std::function<std::uint64_t()> clock) {
    return [this, clock = std::move(clock)] {
        const std::uint64_t reading = clock();
        write(Entry{.kind = Kind::Clock, .words = {reading}});
        return reading;
    };
}

void DemoRecorder::attach(platform::Form& form) {
    if (!problem_.empty()) {
        return;
    }
    form_ = &form;
    form.set_recorder(this);
    form.keep_frame_hashes();
}

void DemoRecorder::finish() {
    if (form_ == nullptr) {
        return;
    }
    write(end_entry());
    if (form_ != nullptr) {
        form_->set_recorder(nullptr);
        form_ = nullptr;
    }
    writing_ = false;
    file_.close();
}

std::string DemoRecorder::closing_line() const {
    return writing_ && form_ != nullptr ? format_entry(end_entry()) + "\n" : std::string();
}

Entry DemoRecorder::end_entry() const {
    return Entry{
        .kind = Kind::End, .at = form_->scheduler().now_us(), .words = {form_->world_checksum()}};
}

void DemoRecorder::record(const Entry& entry) {
    if (form_ != nullptr && is_driven(entry.kind) && entry.at >= next_check_us_) {
        write(Entry{.kind = Kind::Check, .at = entry.at, .words = {form_->world_checksum()}});
        next_check_us_ = (entry.at / kCheckPeriodUs + 1) * kCheckPeriodUs;
    }
    write(entry);
}

// A tick served late runs at its due instant, while the real clock, and the
// wake-up written before it, have moved on. What its handler writes (a
// message box closed, or the end line should a signal come while the box is
// open) happens during that wake-up, so it takes the wake-up's instant. A
// replay performs none of these at their instants, so it plays the same.
void DemoRecorder::write(Entry entry) {
    if (!writing_) {
        return;
    }
    if (is_timed(entry.kind)) {
        entry.at = std::max(entry.at, latest_us_);
        latest_us_ = entry.at;
    }
    if (std::string reason = file_.write(format_entry(entry) + "\n"); !reason.empty()) {
        stop_after_failed_write(reason);
    }
}

// The game goes on without its recording. The player learns it at once, in
// a box shown as an event of its own when the write happened between two
// (a driver's wake-up or resize), so no timer fires while it is open.
void DemoRecorder::stop_after_failed_write(const std::string& reason) {
    problem_ = "Could not write the demo " + path_ + ": " + reason + "; recording stopped";
    writing_ = false;
    file_.close();
    if (form_ == nullptr) {
        return;
    }
    platform::Form& form = *form_;
    form.set_recorder(nullptr);
    form_ = nullptr;
    const auto tell = [&form, message = problem_] { form.message_box(message); };
    if (form.scheduler().dispatching()) {
        tell();
    } else {
        form.scheduler().dispatch(tell);
    }
}

} // namespace journal
