#include "sound/openal_output.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string_view>
#include <utility>

#include "sound/sound_bank.h"

namespace sound {
namespace {

// ALC_CONNECTED, of the ALC_EXT_disconnect extension, which not every
// OpenAL's headers name.
constexpr ALCenum kConnected = 0x313;
// ALC_ALL_DEVICES_SPECIFIER, of ALC_ENUMERATE_ALL_EXT: the opened device's
// own name, where ALC_DEVICE_SPECIFIER may give the library's.
constexpr ALCenum kAllDevicesSpecifier = 0x1013;

// Keeps standard error shut while it lives. Looking for a device, OpenAL
// and the sound system under it report every one they try and fail to
// open, a dozen lines on a machine with no sound card; the game says in one
// line what matters.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nothing >= 0) {
            saved_ = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
            if (saved_ >= 0) {
                ::dup2(nothing, 2);
            }
            ::close(nothing);
        }
    }
    ~QuietStandardError() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

// Blocks every signal in the calling thread while it lives, so that the
// threads OpenAL starts meanwhile (its mixer) inherit the block: a signal
// then always reaches the program's own thread, whose handlers expect it,
// and never interrupts the mixer's writes (the wave file writer then left
// its file's header unwritten).
class SignalsBlockedForNewThreads {
public:
    SignalsBlockedForNewThreads() {
        sigset_t every{};
        sigfillset(&every);
        pthread_sigmask(SIG_BLOCK, &every, &previous_);
    }
    ~SignalsBlockedForNewThreads() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsBlockedForNewThreads(const SignalsBlockedForNewThreads&) = delete;
    SignalsBlockedForNewThreads& operator=(const SignalsBlockedForNewThreads&) = delete;

private:
    sigset_t previous_{};
};

} // namespace

OpenAlOutput::OpenAlOutput(OpenAlFinder find_openal, std::function<platform::Microseconds()> clock,
                           std::function<void(const std::string&)> report,
                           std::function<void(const std::string&)> timing_log)
    : clock_(std::move(clock)), report_(std::move(report)), timing_log_(std::move(timing_log)) {
    std::string why;
    {
        const QuietStandardError quiet;
        al_ = find_openal(why);
    }
    if (al_ == nullptr || !open(why)) {
        go_silent(why);
    }
}

OpenAlOutput::~OpenAlOutput() {
    close();
}

bool OpenAlOutput::open(std::string& why) {
    {
        const QuietStandardError quiet;
        const SignalsBlockedForNewThreads mixer_mask;
        device_ = al_->alcOpenDevice(nullptr);
        if (device_ != nullptr) {
            context_ = al_->alcCreateContext(device_, nullptr);
        }
    }
    if (device_ == nullptr) {
        why = "no sound device could be opened";
        return false;
    }
    if (context_ == nullptr || al_->alcMakeContextCurrent(context_) == ALC_FALSE) {
        why = "the sound device refused to play";
        return false;
    }
    // Made only where they can be heard, and handed to OpenAL, which keeps
    // its own copy.
    const SoundBank bank;
    al_->alGenBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    for (const Cue cue : kEveryCue) {
        const std::vector<std::int16_t>& samples = bank.samples(cue);
        al_->alBufferData(buffers_[static_cast<std::size_t>(cue)], AL_FORMAT_MONO16, samples.data(),
                          static_cast<ALsizei>(samples.size() * sizeof samples[0]), kSampleRate);
    }
    std::array<ALuint, kSources> sources{};
    al_->alGenSources(static_cast<ALsizei>(sources.size()), sources.data());
    for (std::size_t i = 0; i < kSources; ++i) {
        voices_[i] = {.source = sources[i]};
    }
    if (al_->alGetError() != AL_NO_ERROR) {
        why = "the sound device refused the game's sounds";
        return false;
    }
    reports_disconnection_ = al_->alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE;
    // OpenAL Soft's wave file writer keeps time by the samples it writes:
    // paused, it would cut the silences out of the recording (and, resumed,
    // it writes over its own header), so it is never paused.
    const char* device_name = al_->alcGetString(device_, kAllDevicesSpecifier);
    const bool writes_a_file =
        device_name != nullptr && std::string_view(device_name) == "Wave File Writer";
    pause_device_ = nullptr;
    resume_device_ = nullptr;
    paused_ = false;
    if (!writes_a_file &&
        al_->alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") == ALC_TRUE) {
        using DeviceCall = void (*)(ALCdevice*);
        pause_device_ =
            reinterpret_cast<DeviceCall>(al_->alcGetProcAddress(device_, "alcDevicePauseSOFT"));
        resume_device_ =
            reinterpret_cast<DeviceCall>(al_->alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
    }
    // A game that starts out of play rests at once: nothing has sounded.
    last_heard_us_ = clock_() - kSettleUs;
    pause_when_quiet();
    return true;
}

void OpenAlOutput::close() {
    if (context_ != nullptr) {
        for (const Voice& voice : voices_) {
            al_->alDeleteSources(1, &voice.source);
        }
        al_->alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
        al_->alcMakeContextCurrent(nullptr);
        al_->alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_ != nullptr) {
        al_->alcCloseDevice(device_);
        device_ = nullptr;
    }
    voices_ = {};
    hum_voice_ = kNoVoice;
    paused_ = false;
}

void OpenAlOutput::go_silent(const std::string& why) {
    close();
    if (report_) {
        report_("Sound is off: " + why + "; the game plays on silently.");
    }
}

bool OpenAlOutput::device_connected() {
    if (silent()) {
        // Only a device that was there comes back: a machine with none
        // found at the start is not asked again.
        const platform::Microseconds now = clock_();
        if (!lost_ || now - last_try_us_ < kRetryUs) {
            return false;
        }
        last_try_us_ = now;
        std::string why;
        if (!open(why)) {
            close();
            return false;
        }
        lost_ = false;
    }
    if (reports_disconnection_) {
        ALCint connected = ALC_TRUE;
        al_->alcGetIntegerv(device_, kConnected, 1, &connected);
        if (connected == ALC_FALSE) {
            go_silent("the sound device was lost");
            lost_ = true;
            last_try_us_ = clock_();
            return false;
        }
    }
    end_fades();
    return true;
}

bool OpenAlOutput::sounding(const Voice& voice) const {
    ALint state = AL_STOPPED;
    al_->alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool OpenAlOutput::free(const Voice& voice) const {
    return voice.fading_since < 0 && !sounding(voice);
}

void OpenAlOutput::fade_out(Voice& voice) {
    if (voice.fading_since < 0 && sounding(voice)) {
        al_->alSourcef(voice.source, AL_GAIN, 0.0F);
        voice.fading_since = clock_();
    }
}

void OpenAlOutput::fade_out_everything() {
    for (Voice& voice : voices_) {
        fade_out(voice);
    }
    hum_voice_ = kNoVoice;
}

void OpenAlOutput::end_fades() {
    const platform::Microseconds now = clock_();
    for (Voice& voice : voices_) {
        if (voice.fading_since >= 0 && now - voice.fading_since >= kFadeUs) {
            al_->alSourceStop(voice.source);
            voice.fading_since = -1;
        }
    }
}

OpenAlOutput::Voice& OpenAlOutput::take_voice() {
    Voice* oldest_fade = nullptr;
    for (Voice& voice : voices_) {
        if (free(voice)) {
            return voice;
        }
        if (voice.fading_since >= 0 &&
            (oldest_fade == nullptr || voice.fading_since < oldest_fade->fading_since)) {
            oldest_fade = &voice;
        }
    }
    // More voices taken within one fade than there is room for: the
    // quietest by now goes.
    al_->alSourceStop(oldest_fade->source);
    oldest_fade->fading_since = -1;
    return *oldest_fade;
}

void OpenAlOutput::resume() {
    if (paused_) {
        const SignalsBlockedForNewThreads mixer_mask;
        resume_device_(device_);
        paused_ = false;
    }
}

void OpenAlOutput::pause_when_quiet() {
    if (paused_ || pause_device_ == nullptr || resume_device_ == nullptr ||
        hum_voice_ != kNoVoice || (in_play_ && !muted_)) {
        return;
    }
    const platform::Microseconds now = clock_();
    for (const Voice& voice : voices_) {
        if (sounding(voice)) {
            last_heard_us_ = now;
            return;
        }
    }
    if (now - last_heard_us_ >= kSettleUs) {
        pause_device_(device_);
        paused_ = true;
    }
}

void OpenAlOutput::mute(bool muted) {
    muted_ = muted;
    if (!muted || !device_connected()) {
        return;
    }
    fade_out_everything();
    pause_when_quiet();
}

void OpenAlOutput::play(Cue cue) {
    if (muted_ || !device_connected()) {
        return;
    }
    resume();
    // A cue's voice is free once its sound has run out; with every one of
    // them sounding, the one started longest ago gives way.
    Voice* oldest = nullptr;
    std::size_t busy = 0;
    for (std::size_t i = 0; i < kSources; ++i) {
        Voice& voice = voices_[i];
        if (i != hum_voice_ && voice.fading_since < 0 && sounding(voice)) {
            ++busy;
            if (oldest == nullptr || voice.started < oldest->started) {
                oldest = &voice;
            }
        }
    }
    if (busy >= kVoices) {
        fade_out(*oldest);
    }
    Voice& voice = take_voice();
    voice.started = ++plays_;
    al_->alSourcei(voice.source, AL_BUFFER,
                   static_cast<ALint>(buffers_[static_cast<std::size_t>(cue)]));
    al_->alSourcei(voice.source, AL_LOOPING, AL_FALSE);
    al_->alSourcef(voice.source, AL_GAIN, 1.0F);
    al_->alSourcePlay(voice.source);
    if (timing_log_) {
        timing_log_("sound " + std::string(cue_name(cue)));
    }
}

void OpenAlOutput::in_play(bool playing) {
    const bool leaving = in_play_ && !playing;
    in_play_ = playing;
    // Told after every frame, as the hum is, which asks after the device:
    // only a change of play needs OpenAL here.
    if (leaving && device_connected()) {
        fade_out_everything();
    }
    if (playing && paused_ && !muted_ && device_connected()) {
        resume();
    }
}

void OpenAlOutput::hum(bool on) {
    on = on && !muted_;
    // Told after every frame: while the device rests and the hum stays off,
    // there is nothing to ask OpenAL, and a paused game costs what it does
    // without sound.
    if (paused_ && !on) {
        return;
    }
    if (!device_connected()) {
        return;
    }
    if (on != (hum_voice_ != kNoVoice)) {
        if (on) {
            resume();
            Voice& voice = take_voice();
            voice.started = ++plays_;
            hum_voice_ = static_cast<std::size_t>(&voice - voices_.data());
            al_->alSourcei(voice.source, AL_BUFFER,
                           static_cast<ALint>(buffers_[static_cast<std::size_t>(Cue::thrust)]));
            al_->alSourcei(voice.source, AL_LOOPING, AL_TRUE);
            al_->alSourcef(voice.source, AL_GAIN, 1.0F);
            al_->alSourcePlay(voice.source);
        } else {
            fade_out(voices_[hum_voice_]);
            hum_voice_ = kNoVoice;
        }
    }
    pause_when_quiet();
}

} // namespace sound
