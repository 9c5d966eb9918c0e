#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "sound/cue.h"
#include "sound/openal_library.h"
#include "sound/sound_output.h"

namespace sound {

// The cues played through OpenAL: OpenAL Soft on the desktop, which reaches
// PipeWire, PulseAudio or ALSA by itself, and Emscripten's OpenAL, over Web
// Audio, in the page. With no device, or one lost mid-game, the game plays
// on silently, after one line through `report`. Out of play, once nothing
// sounds, the device is paused, so that silence costs nothing. The sounds
// are made only once a device is open: a machine that cannot hear them
// does not pay for them.
class OpenAlOutput : public SoundOutput {
public:
    // Plays through the OpenAL `find_openal` finds. `timing_log`, where
    // given, is told "sound <cue>" as each cue is handed to the device
    // (platform/timing_log.h).
    OpenAlOutput(OpenAlFinder find_openal, std::function<void(const std::string&)> report,
                 std::function<void(const std::string&)> timing_log = {});
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    void play(Cue cue) override;
    void hum(bool on) override;
    // In play, the device is kept running between cues: resumed, it may
    // take a mix period (or, in the page, tens of ms) before a cue sounds.
    void in_play(bool playing) override;

    // Muted, nothing sounds and the device rests; the hum comes back with
    // the next frame that asks for it.
    void mute(bool muted);
    bool muted() const { return muted_; }

    // Whether nothing can be heard: no device, or it was lost.
    bool silent() const { return context_ == nullptr; }

private:
    // Cues that may sound at once; with every voice busy, a further one
    // takes the one that has sounded longest.
    static constexpr std::size_t kVoices = 8;

    // False, once it has gone silent, when the device is gone.
    bool device_connected();
    void go_silent(const std::string& why);
    void pause_when_quiet();
    void resume();

    std::function<void(const std::string&)> report_;
    std::function<void(const std::string&)> timing_log_;
    const OpenAlLibrary* al_ = nullptr;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::array<ALuint, kEveryCue.size()> buffers_{};
    std::array<ALuint, kVoices> voices_{};
    std::size_t next_voice_ = 0;
    ALuint hum_voice_ = 0;
    bool humming_ = false;
    bool in_play_ = false;
    bool muted_ = false;
    // The device's pause and resume, where it has them.
    void (*pause_device_)(ALCdevice*) = nullptr;
    void (*resume_device_)(ALCdevice*) = nullptr;
    bool paused_ = false;
    bool reports_disconnection_ = false;
};

} // namespace sound
