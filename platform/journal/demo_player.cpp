/*
 * Walks a demo's entries in order and plays them into a form. Wakes and sizes go to the form
 * directly and input goes through FormInput, while clock readings and file reads are sorted out
 * beforehand and handed over when the game asks. Each checksum entry compares the two worlds. A
 * parting is only noted and play goes on, but an entry that cannot be performed ends it. attach
 * must come before the first step.
 */
#include "platform/journal/demo_player.h"

#include <sstream>
#include <utility>

#include "platform/journal/world_checksum.h"

namespace platform::journal {
namespace {

std::string hex(std::uint64_t value) {
    std::ostringstream text;
    text << std::hex << value;
    return text.str();
}

} // namespace

DemoPlayer::DemoPlayer(Demo demo) : demo_(std::move(demo)) {
    // files_ points into demo_.entries, so the entries must not be added to or moved after this.
    for (const Entry& entry : demo_.entries) {
        if (entry.kind == Kind::Clock) {
            clock_readings_.push_back(entry.words[0]);
        } else if (entry.kind == Kind::File) {
            files_.push_back(&entry);
        }
    }
}

std::function<std::uint64_t()> DemoPlayer::clock() {
    return [this] {
        // The count goes on past the last reading: with 3 recorded, a fourth request makes it 4,
        // which compare then finds unequal to the 3 passed.
        const std::size_t taken = clock_readings_taken_++;
        return taken < clock_readings_.size() ? clock_readings_[taken] : 0;
    };
}

void DemoPlayer::attach(Form& form, FormInput& input) {
    form_ = &form;
    input_ = &input;
    form.file_source = [this](const std::string& name, std::uintmax_t /*limit*/) {
        return answer_file(name);
    };
}

Microseconds DemoPlayer::next_instant() const {
    // Skips entries without an instant, so the result is also -1 when only those are left.
    for (std::size_t index = next_; index < demo_.entries.size() && problem_.empty(); ++index) {
        if (is_timed(demo_.entries[index].kind)) {
            return demo_.entries[index].at;
        }
    }
    return -1;
}

void DemoPlayer::step() {
    if (finished()) {
        return;
    }
    const Entry& entry = demo_.entries[next_++];
    switch (entry.kind) {
        case Kind::Size:
            form_->set_size(entry.sizes[0], entry.sizes[1], entry.sizes[2], entry.sizes[3]);
            break;
        case Kind::Wake: form_->scheduler().fire_due(entry.at); break;
        // The reading was already given out while an earlier handler ran; this counts what the
        // recording had taken by this point.
        case Kind::Clock: ++clock_readings_passed_; break;
        case Kind::Check:
        case Kind::End: compare(entry); break;
        // Files and message boxes are the game's doing: the replay answers
        // the reads and shows the boxes as the game asks.
        default:
            if (!is_input(entry.kind)) {
                break;
            }
            if (std::string problem = input_->replay(entry); !problem.empty()) {
                // Setting the problem makes finished() true, which stops play_to_end.
                problem_ = "line " + std::to_string(entry.line) + ": " + problem;
            }
            break;
    }
}

void DemoPlayer::play_to_end() {
    while (!finished()) {
        step();
    }
}

TextFileRead DemoPlayer::answer_file(const std::string& name) {
    // Reads must come in the recorded order. A wrong name does not use up the recorded read, which
    // stays next in line.
    if (files_read_ >= files_.size() || files_[files_read_]->texts[0] != name) {
        if (parting_.empty()) {
            parting_ = "the game read " + name + ", which the demo does not hold there";
        }
        TextFileRead missing;
        missing.error = "not in the demo";
        return missing;
    }
    const Entry& file = *files_[files_read_++];
    return TextFileRead{.opened = file.numbers[0] != 0,
                        .error = file.texts[1],
                        .length = static_cast<std::uintmax_t>(file.numbers[1]),
                        .text = file.texts[2]};
}

void DemoPlayer::compare(const Entry& entry) {
    ++checks_;
    const std::uint64_t checksum = world_checksum(*form_);
    // A different number of readings is a parting even where the checksums agree.
    if (clock_readings_taken_ != clock_readings_passed_) {
        part(entry, "the game read the clock " + std::to_string(clock_readings_taken_) +
                        " times, the recording " + std::to_string(clock_readings_passed_) +
                        " times");
    } else if (checksum != entry.words[0]) {
        part(entry, "the world's checksum is " + hex(checksum) + ", the recording's " +
                        hex(entry.words[0]));
    } else {
        ++checks_matched_;
    }
}

void DemoPlayer::part(const Entry& entry, const std::string& how) {
    // Only the first difference is kept, as later ones may merely follow from it.
    if (parting_.empty()) {
        parting_ = "at " + std::to_string(entry.at) + " us (line " + std::to_string(entry.line) +
                   "): " + how;
    }
}

} // namespace platform::journal
