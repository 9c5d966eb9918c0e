#pragma once

#include <functional>
#include <string>

#include "platform/scheduler.h"
#include "sound/sound_bank.h"
#include "sound/sound_output.h"

namespace sound {

// Writes what it is told to play as lines of text, each with the frame it
// came in ("frame 120 shot", "frame 130 hum on"): what a game would sound
// like, to read, and to pin beside a golden demo.
class CueLog : public SoundOutput {
public:
    CueLog(const platform::Timer& frame_timer, std::function<void(const std::string&)> write);

    void play(Cue cue) override;
    void hum(bool on) override;
    // Not a sound: the list holds only what is heard.
    void in_play(bool) override {}

private:
    void write(std::string_view what);

    const platform::Timer& frame_timer_;
    std::function<void(const std::string&)> write_;
    bool humming_ = false;
};

// A line per sound of the bank: its cue, its length in samples and a
// checksum of its samples, so that a list pins the sounds themselves too.
std::string describe_sounds(const SoundBank& bank);

} // namespace sound
