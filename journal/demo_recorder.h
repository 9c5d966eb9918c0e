#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "journal/entry_format.h"
#include "platform/form.h"
#include "platform/journal_recorder.h"
#include "platform/text_file.h"

namespace journal {

// Writes a demo as the game goes: the header and the seed at once, then
// every entry as its own line straight to the system, so that a crash or a
// kill keeps everything up to the last event. Every second of play it adds a
// checksum of the world, and a last one when the recording ends. The file
// stays locked while it is written: a second recording to it is refused.
class DemoRecorder : public platform::Recorder {
public:
    static constexpr platform::Microseconds kCheckPeriodUs = 1'000'000;

    // Creates `path`; problem() says why when it cannot.
    DemoRecorder(const std::string& path, std::uint64_t seed);
    ~DemoRecorder() override;
    DemoRecorder(const DemoRecorder&) = delete;
    DemoRecorder& operator=(const DemoRecorder&) = delete;

    // Empty while the demo is being written; otherwise why it is not (the
    // file could not be created, or a write failed and recording stopped).
    const std::string& problem() const { return problem_; }

    // The random generator's clock, with every reading written down.
    std::function<std::uint64_t()> recording(std::function<std::uint64_t()> clock);

    // From now on, everything that happens to `form` is written. Should a
    // write fail, the recording stops and a message box tells the player,
    // while the game goes on.
    void attach(platform::Form& form);
    // Writes the end line with the world's last checksum and stops.
    void finish();
    // The end line finish() would write now, with its newline: what written
    // so far closes into a demo that replays whole while recording goes on.
    // Empty when nothing is being written (the demo is finished, or stopped).
    std::string closing_line() const;

    void record(const Entry& entry) override;

private:
    Entry end_entry() const;
    void write(Entry entry);
    void stop_after_failed_write(const std::string& reason);

    std::string path_;
    platform::TextStream file_;
    std::string problem_;
    // From the header on, until the end line or a failed write.
    bool writing_ = false;
    platform::Form* form_ = nullptr;
    platform::Microseconds next_check_us_ = 0;
    // The instant of the last timed entry written: a demo's instants never
    // go back.
    platform::Microseconds latest_us_ = 0;
};

} // namespace journal
