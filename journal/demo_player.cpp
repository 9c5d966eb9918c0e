/*
 * Drives a form from a stream of recorded entries and compares its state with the recording's.
 * step() takes one entry off the front and acts on it; meanwhile the game may call back through
 * the clock function or the file source, and take_from_handler() looks for the answer among the
 * entries that follow. Entries read early wait in ahead_ in file order, and fetch() serves them
 * before it asks the reader. attach() must come before the first step().
 */
#include "journal/demo_player.h"

#include <utility>

#include "platform/checksum.h"
#include "platform/printable_text.h"

namespace journal {

DemoPlayer::DemoPlayer(const std::string& path, DemoLimits limits)
    : path_(path), reader_(path, limits) {}

std::function<std::uint64_t()> DemoPlayer::clock() {
    // The function holds a bare pointer to this player, so the player must outlive whoever keeps
    // it.
    return [this]() -> std::uint64_t {
        // Counted before the lookup, so a reading the demo lacks still counts as taken: three
        // calls against two recorded readings leave 3 taken and 2 passed, which compare() reports.
        ++clock_readings_taken_;
        const std::optional<Entry> reading = take_from_handler(Kind::Clock);
        if (!reading) {
            return 0;
        }
        ++clock_readings_passed_;
        return reading->words[0];
    };
}

void DemoPlayer::attach(platform::Form& form, platform::FormInput& input) {
    // Both pointers are borrowed, and step() uses them untested: form and input must live as long
    // as the player steps.
    form_ = &form;
    input_ = &input;
    form.keep_frame_hashes();
    form.file_source = [this](const std::string& name, std::uintmax_t /*limit*/) {
        return answer_file(name);
    };
}

std::optional<Entry> DemoPlayer::fetch() {
    if (!ahead_.empty()) {
        Entry entry = std::move(ahead_.front());
        ahead_.pop_front();
        return entry;
    }
    std::optional<Entry> entry = reader_.next();
    // The reader returns nothing for a normal end, a cut-off demo and an error alike. Only an
    // error becomes a problem, and only once the entries ahead have been served.
    if (!entry && !reader_.error().empty() && problem_.empty()) {
        problem_ = reader_.error();
    }
    return entry;
}

std::optional<Entry> DemoPlayer::take_from_handler(Kind kind) {
    for (auto at = ahead_.begin(); at != ahead_.end(); ++at) {
        if (at->kind == kind) {
            Entry taken = std::move(*at);
            ahead_.erase(at);
            return taken;
        }
        // An entry no handler writes marks the end of the current handler's entries. With File,
        // Clock, Wake ahead, a search for Clock takes it and leaves the File in place; a second
        // search stops at Wake.
        if (!written_by_handler(at->kind)) {
            return std::nullopt;
        }
    }
    // Here ahead_ is empty or holds handler entries alone, so the handler's entries may go on in
    // the file.
    while (std::optional<Entry> entry = reader_.next()) {
        if (entry->kind == kind) {
            return entry;
        }
        const bool handler_over = !written_by_handler(entry->kind);
        // Kept even when it ends the search, since step() still has to perform it.
        ahead_.push_back(std::move(*entry));
        if (handler_over) {
            break;
        }
    }
    return std::nullopt;
}

platform::Microseconds DemoPlayer::next_instant() {
    for (const Entry& entry : ahead_) {
        if (is_timed(entry.kind)) {
            return entry.at;
        }
    }
    while (std::optional<Entry> entry = reader_.next()) {
        ahead_.push_back(std::move(*entry));
        if (is_timed(ahead_.back().kind)) {
            return ahead_.back().at;
        }
    }
    return -1;
}

bool DemoPlayer::play_due(platform::Microseconds now, const std::function<void()>& after_step) {
    // With no timed entry left, next_instant() gives -1, which counts as due: step() then uses up
    // what remains, finds nothing to fetch and sets done_.
    while (!finished() && next_instant() <= now) {
        step();
        after_step();
    }
    return finished();
}

void DemoPlayer::step() {
    if (finished()) {
        return;
    }
    // The entry leaves the queue before it is acted on, so callbacks find only what follows it,
    // and this local copy stays valid while they change ahead_.
    const std::optional<Entry> next = fetch();
    if (!next) {
        done_ = true;
        return;
    }
    const Entry& entry = *next;
    switch (entry.kind) {
        case Kind::Size:
            form_->set_size(entry.sizes[0], entry.sizes[1], entry.sizes[2], entry.sizes[3]);
            break;
        case Kind::Wake: form_->scheduler().fire_due(entry.at); break;
        // A reading the game did not take in the handler that wrote it.
        case Kind::Clock: ++clock_readings_passed_; break;
        case Kind::Check: compare(entry); break;
        case Kind::End:
            compare(entry);
            done_ = true;
            break;
        // Message boxes are the game's doing: the replay shows them as the
        // game asks. A file the game did not read again is missed at the
        // next check.
        case Kind::Message:
        case Kind::File:
        case Kind::Seed: break;
        default:
            if (std::string problem = input_->replay(entry); !problem.empty()) {
                problem_ = path_ + ":" + std::to_string(entry.line) + ": " + problem;
            }
            break;
    }
}

void DemoPlayer::play_to_end() {
    while (!finished()) {
        step();
    }
}

platform::TextFileRead DemoPlayer::answer_file(const std::string& name) {
    const std::optional<Entry> file = take_from_handler(Kind::File);
    // Files are matched by order, not searched for by name: an entry with another name is used up
    // and the read fails.
    if (!file || file->texts[0] != name) {
        if (parting_.empty()) {
            parting_ = "the game read " + platform::printable(name) +
                       ", which the demo does not hold there";
        }
        platform::TextFileRead missing;
        missing.error = "not in the demo";
        return missing;
    }
    return platform::TextFileRead{.opened = file->numbers[0] != 0,
                                  .error = file->texts[1],
                                  .length = static_cast<std::uintmax_t>(file->numbers[1]),
                                  .text = file->texts[2]};
}

void DemoPlayer::compare(const Entry& entry) {
    ++checks_;
    const std::uint64_t checksum = form_->world_checksum();
    // Leftover readings are passed by step(), so the totals agree only if the game took as many as
    // were recorded. A difference is reported even where the checksums match.
    if (clock_readings_taken_ != clock_readings_passed_) {
        part(entry, "the game read the clock " + std::to_string(clock_readings_taken_) +
                        " times, the recording " + std::to_string(clock_readings_passed_) +
                        " times");
    } else if (checksum != entry.words[0]) {
        const std::uint64_t frames = form_->frames_hashed();
        std::string how = "the world's checksum is " + platform::checksum_text(checksum) +
                          ", the recording's " + platform::checksum_text(entry.words[0]);
        // Narrows the fault to the frames since the last match: matched at 120 and now at 123
        // gives "one of frames 121 to 123", now at 121 gives "frame 121". With no new frame, none
        // is named.
        if (frames > frames_at_last_match_) {
            const std::string first = std::to_string(frames_at_last_match_ + 1);
            const std::string last = std::to_string(frames);
            how += "; it went apart in " +
                   (first == last ? "frame " + first : "one of frames " + first + " to " + last) +
                   (line_of_last_match_ > 0
                        ? ", after the check at line " + std::to_string(line_of_last_match_)
                        : std::string(", before the first check"));
        }
        part(entry, how);
    } else {
        ++checks_matched_;
        frames_at_last_match_ = form_->frames_hashed();
        line_of_last_match_ = entry.line;
    }
}

void DemoPlayer::part(const Entry& entry, const std::string& how) {
    // The first parting is kept, as later differences may only follow from it.
    if (!parting_.empty()) {
        return;
    }
    parting_ =
        "at " + std::to_string(entry.at) + " us (line " + std::to_string(entry.line) + "): " + how;
    if (reader_.recorded_by() != game_version()) {
        parting_ += "; the demo was recorded by version " +
                    platform::printable(reader_.recorded_by()) + " of the game, this is version " +
                    std::string(game_version());
    }
}

} // namespace journal
