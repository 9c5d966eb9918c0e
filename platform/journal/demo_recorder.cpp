/*
 * Writes a demo as play goes on, one line per entry, straight to the file descriptor, so lines
 * already written outlast a crash of the program. The constructor writes header and seed, record
 * adds entries with a checksum now and then, and finish closes the demo with an end line. The
 * first failure is kept in problem_ and silences all later writing.
 */
#include "platform/journal/demo_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/journal/world_checksum.h"

namespace platform::journal {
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
    // An existing file is emptied, and O_CLOEXEC keeps the descriptor from programs started later.
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor_ < 0) {
        problem_ = "Could not create the demo " + path + ": " + std::strerror(errno);
        return;
    }
    write_text(std::string(kFormatName) + " " + std::to_string(kFormatVersion) + "\n");
    write(Entry{.kind = Kind::Seed, .words = {seed}});
}

DemoRecorder::~DemoRecorder() {
    // The form must not keep a pointer to a recorder that is gone. No end line is written here, so
    // a demo without finish reads as cut off.
    if (form_ != nullptr) {
        form_->set_recorder(nullptr);
    }
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::function<std::uint64_t()> DemoRecorder::recording(std::function<std::uint64_t()> clock) {
    return [this, clock = std::move(clock)] {
        const std::uint64_t reading = clock();
        write(Entry{.kind = Kind::Clock, .words = {reading}});
        return reading;
    };
}

void DemoRecorder::attach(Form& form) {
    form_ = &form;
    form.set_recorder(this);
}

void DemoRecorder::finish() {
    // Nothing is written without a form, which also makes a second call harmless.
    if (form_ == nullptr) {
        return;
    }
    write(Entry{
        .kind = Kind::End, .at = form_->scheduler().now_us(), .words = {world_checksum(*form_)}});
    form_->set_recorder(nullptr);
    form_ = nullptr;
}

void DemoRecorder::record(const Entry& entry) {
    // The checksum goes ahead of the entry and bears its instant, so it describes the world before
    // the event.
    if (form_ != nullptr && is_driven(entry.kind) && entry.at >= next_check_us_) {
        write(Entry{.kind = Kind::Check, .at = entry.at, .words = {world_checksum(*form_)}});
        // Rounds up to the next whole period: an entry at 2.5 periods sets the next check at 3,
        // one at exactly 3 sets it at 4. A long pause therefore yields one check, not several.
        next_check_us_ = (entry.at / kCheckPeriodUs + 1) * kCheckPeriodUs;
    }
    write(entry);
}

void DemoRecorder::write(const Entry& entry) {
    write_text(format_entry(entry) + "\n");
}

void DemoRecorder::write_text(const std::string& line) {
    // Staying silent after a failure keeps later entries from following a gap.
    if (!problem_.empty()) {
        return;
    }
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t step = ::write(descriptor_, line.data() + written, line.size() - written);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            problem_ = "Could not write the demo " + path_ + ": " + std::strerror(errno) +
                       "; recording stopped";
            return;
        }
        // One call may take only part of the line; the loop sends the rest.
        written += static_cast<std::size_t>(step);
    }
}

} // namespace platform::journal
