#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/form_input.h"
#include "platform/journal/demo_reader.h"

namespace platform::journal {

// Replays a demo into a form: it moves the scheduler's clock and hands the
// form its input exactly as the recording did, answers the game's clock
// readings and file reads from the demo, and compares the world with every
// checksum the recording took.
class DemoPlayer {
public:
    explicit DemoPlayer(Demo demo);
    DemoPlayer(const DemoPlayer&) = delete;
    DemoPlayer& operator=(const DemoPlayer&) = delete;

    std::uint64_t seed() const { return demo_.seed; }
    // The clock for the game's random generator: the recorded readings, in
    // the order they were taken. A game that reads more than were recorded
    // gets 0, and the next checksum reports that the replay went apart.
    std::function<std::uint64_t()> clock();

    // Plays into `form` through `input`; from now the form's file reads are
    // answered from the demo.
    void attach(Form& form, FormInput& input);

    bool finished() const { return next_ >= demo_.entries.size() || !problem_.empty(); }
    // The recorded instant of the next entry, or -1 once finished.
    Microseconds next_instant() const;
    // Performs the next entry.
    void step();
    void play_to_end();

    int checks() const { return checks_; }
    int checks_matched() const { return checks_matched_; }
    // Empty while the replay agrees with the recording; otherwise where and
    // how it first went apart.
    const std::string& parting() const { return parting_; }
    // Empty unless an entry could not be performed on this form; the replay
    // stops there.
    const std::string& problem() const { return problem_; }
    // Empty unless the recording was cut off; then where it stops.
    const std::string& cut_off() const { return demo_.cut_off; }

private:
    TextFileRead answer_file(const std::string& name);
    void compare(const Entry& entry);
    void part(const Entry& entry, const std::string& how);

    Demo demo_;
    std::size_t next_ = 0;
    Form* form_ = nullptr;
    FormInput* input_ = nullptr;
    std::vector<std::uint64_t> clock_readings_;
    std::size_t clock_readings_taken_ = 0;
    std::size_t clock_readings_passed_ = 0;
    std::vector<const Entry*> files_;
    std::size_t files_read_ = 0;
    int checks_ = 0;
    int checks_matched_ = 0;
    std::string parting_;
    std::string problem_;
};

} // namespace platform::journal
