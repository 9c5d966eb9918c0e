#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/microseconds.h"
#include "sound/cue.h"
#include "sound/openal_library.h"
#include "sound/sound_output.h"

namespace sound {

// The cues played through OpenAL: OpenAL Soft on the desktop, which reaches
// PipeWire, PulseAudio or ALSA by itself, and Emscripten's OpenAL, over Web
// Audio, in the page. With no device the game plays on silently, after one
// line through `report`; a device lost mid-game (its sound server ended) is
// looked for again every few seconds, without a word, until it is back. Out
// of play, once nothing sounds, the device is paused, so that silence costs
// nothing. The sounds are made only once a device is open: a machine that
// cannot hear them does not pay for them.
//
// No sound is ever cut mid-waveform, which clicks: a voice stopped early (the
// hum let go, a voice taken for another cue, the menu opened, mute) is faded
// out over one of the mixer's periods, and stopped once that has been heard.
class OpenAlOutput : public SoundOutput {
public:
    // Plays through the OpenAL `find_openal` finds, keeping time by `clock`
    // (the form's). `timing_log`, where given, is told "sound <cue>" as each
    // cue is handed to the device (platform/timing_log.h).
    OpenAlOutput(OpenAlFinder find_openal, std::function<platform::Microseconds()> clock,
                 std::function<void(const std::string&)> report,
                 std::function<void(const std::string&)> timing_log = {});
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    void play(Cue cue) override;
    void hum(bool on) override;
    // In play, the device is kept running between cues: resumed, it may
    // take a mix period (or, in the page, tens of ms) before a cue sounds.
    // Out of play (the menu), whatever sounds fades out and is gone: closing
    // the menu never brings back what opening it cut off.
    void in_play(bool playing) override;

    // Muted, nothing sounds and the device rests; the hum comes back with
    // the next frame that asks for it.
    void mute(bool muted);
    bool muted() const { return muted_; }

    // Whether nothing can be heard: no device, or it was lost.
    bool silent() const { return context_ == nullptr; }

    // A fading voice is stopped this long after its fade began: OpenAL Soft
    // ramps a change of gain over the mix period that follows (about 23 ms
    // at its defaults), which must have been mixed first.
    static constexpr platform::Microseconds kFadeUs = 80'000;
    // Paused, a sound server keeps what it was last given and plays it on
    // resume (PulseAudio holds some 70 ms): the device is paused only once
    // this much silence has been mixed after the last sound.
    static constexpr platform::Microseconds kSettleUs = 250'000;
    // How often a lost device is looked for again.
    static constexpr platform::Microseconds kRetryUs = 3'000'000;

private:
    // Cues that may sound at once; with every voice busy, a further one
    // takes the one that has sounded longest, which fades out beside it.
    static constexpr std::size_t kVoices = 8;
    // The cues' voices and the hum's, each with room for a fading one.
    static constexpr std::size_t kSources = 2 * (kVoices + 1);
    static constexpr std::size_t kNoVoice = kSources;

    struct Voice {
        ALuint source = 0;
        // When its fade began; -1 while it sounds, or rests.
        platform::Microseconds fading_since = -1;
        // Plays so far when it started: which one has sounded longest.
        std::uint64_t started = 0;
    };

    // Opens the device and hands it the sounds; false, with `why` said, if
    // it cannot.
    bool open(std::string& why);
    void close();
    // False when there is no device to play through, after looking for a
    // lost one again when it is time to.
    bool device_connected();
    void go_silent(const std::string& why);
    bool sounding(const Voice& voice) const;
    bool free(const Voice& voice) const;
    void fade_out(Voice& voice);
    void fade_out_everything();
    // Stops the voices whose fade has been heard.
    void end_fades();
    // A free voice, or the one that has faded longest, cut.
    Voice& take_voice();
    void pause_when_quiet();
    void resume();

    std::function<platform::Microseconds()> clock_;
    std::function<void(const std::string&)> report_;
    std::function<void(const std::string&)> timing_log_;
    const OpenAlLibrary* al_ = nullptr;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::array<ALuint, kEveryCue.size()> buffers_{};
    std::array<Voice, kSources> voices_{};
    std::uint64_t plays_ = 0;
    std::size_t hum_voice_ = kNoVoice;
    bool in_play_ = false;
    bool muted_ = false;
    // When a voice was last seen sounding.
    platform::Microseconds last_heard_us_ = 0;
    // Once the device was lost: when it was last looked for.
    bool lost_ = false;
    platform::Microseconds last_try_us_ = 0;
    // The device's pause and resume, where it has them.
    void (*pause_device_)(ALCdevice*) = nullptr;
    void (*resume_device_)(ALCdevice*) = nullptr;
    bool paused_ = false;
    bool reports_disconnection_ = false;
};

} // namespace sound
