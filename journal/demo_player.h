#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "journal/demo_reader.h"
#include "platform/form.h"
#include "platform/form_input.h"

namespace journal {

// Replays a demo into a form: it moves the scheduler's clock and hands the
// form its input exactly as the recording did, answers the game's clock
// readings and file reads from the demo, and compares the world with every
// checksum the recording took. It reads the demo as it plays, holding only
// the entries of the handler at hand.
class DemoPlayer {
public:
    // Opens the demo in `path`; error() says why when it is not one, and
    // problem() where it goes past `limits`.
    explicit DemoPlayer(const std::string& path, DemoLimits limits = {});
    DemoPlayer(const DemoPlayer&) = delete;
    DemoPlayer& operator=(const DemoPlayer&) = delete;

    // Empty when the demo's header and seed read well and it can be played.
    const std::string& error() const { return reader_.error(); }

    std::uint64_t seed() const { return reader_.seed(); }
    // The clock for the game's random generator: the readings the recording
    // took within the handler at hand, in order. A game that reads more gets
    // 0, and the next checksum reports that the replay went apart.
    std::function<std::uint64_t()> clock();

    // Plays into `form` through `input`; from now the form's file reads are
    // answered from the demo, and the form keeps the frame hashes the
    // demo's checks carry.
    void attach(platform::Form& form, platform::FormInput& input);

    bool finished() const { return done_ || !problem_.empty(); }
    // The recorded instant of the next entry that has one, or -1 when none
    // is left.
    platform::Microseconds next_instant();
    // Performs the next entry.
    void step();
    // Performs every entry due by `now` on the demo's clock, calling
    // `after_step` after each, as an on-screen replay does at each wake-up.
    // True once the demo is over.
    bool play_due(platform::Microseconds now, const std::function<void()>& after_step);
    void play_to_end();

    int checks() const { return checks_; }
    int checks_matched() const { return checks_matched_; }
    // Empty while the replay agrees with the recording; otherwise where and
    // how it first went apart.
    const std::string& parting() const { return parting_; }
    // Empty unless an entry could not be read or performed on this form
    // ("FILE:LINE: what"); the replay stops there.
    const std::string& problem() const { return problem_; }
    // Empty unless the recording was cut off; then where it stops.
    const std::string& cut_off() const { return reader_.cut_off(); }

    // Entries read ahead of the one at hand: no more than the limits let a
    // handler write in a row, and the entry after them.
    std::size_t entries_ahead() const { return ahead_.size(); }

private:
    std::optional<Entry> fetch();
    // The first entry of `kind` the handler at hand wrote, taken out of
    // the entries ahead; nothing when the handler wrote no more of them.
    std::optional<Entry> take_from_handler(Kind kind);
    platform::TextFileRead answer_file(const std::string& name);
    void compare(const Entry& entry);
    void part(const Entry& entry, const std::string& how);

    std::string path_;
    DemoReader reader_;
    // Entries read but not yet performed: those the handler at hand wrote,
    // up to the next entry a driver hands the form.
    std::deque<Entry> ahead_;
    bool done_ = false;
    platform::Form* form_ = nullptr;
    platform::FormInput* input_ = nullptr;
    std::uint64_t clock_readings_taken_ = 0;
    std::uint64_t clock_readings_passed_ = 0;
    int checks_ = 0;
    int checks_matched_ = 0;
    std::uint64_t frames_at_last_match_ = 0;
    int line_of_last_match_ = 0;
    std::string parting_;
    std::string problem_;
};

} // namespace journal
