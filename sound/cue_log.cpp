/*
 * Writes cues and hum changes as text lines stamped with the frame timer's tick count, and sums up
 * a sound bank in one line per cue.
 */
#include "sound/cue_log.h"

#include <utility>

#include "platform/checksum.h"

namespace sound {

CueLog::CueLog(const platform::Timer& frame_timer, std::function<void(const std::string&)> write)
    : frame_timer_(frame_timer), write_(std::move(write)) {}

void CueLog::write(std::string_view what) {
    std::string line = "frame ";
    line.append(std::to_string(frame_timer_.ticks())).append(" ").append(what);
    write_(line);
}

void CueLog::play(Cue cue) {
    write(cue_name(cue));
}

void CueLog::hum(bool on) {
    // Told on, on, off, this writes two lines; a first off writes none, since the hum starts off.
    if (on != humming_) {
        humming_ = on;
        write(on ? "hum on" : "hum off");
    }
}

std::string describe_sounds(const SoundBank& bank) {
    std::string text;
    for (const Cue cue : kEveryCue) {
        const std::vector<std::int16_t>& samples = bank.samples(cue);
        // A fresh checksum for each cue, so a changed sample shows in that cue's line and not in
        // those after it.
        platform::Checksum checksum;
        for (const std::int16_t sample : samples) {
            checksum.add(sample);
        }
        text.append("sound ")
            .append(cue_name(cue))
            .append(" ")
            .append(std::to_string(samples.size()))
            .append(" samples ")
            .append(platform::checksum_text(checksum.value()))
            .append("\n");
    }
    return text;
}

} // namespace sound
