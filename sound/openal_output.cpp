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

OpenAlOutput::OpenAlOutput(OpenAlFinder find_openal, std::function<void(const std::string&)> report,
                           std::function<void(const std::string&)> timing_log)
    : report_(std::move(report)), timing_log_(std::move(timing_log)) {
    std::string why_no_library;
    {
        const QuietStandardError quiet;
        const SignalsBlockedForNewThreads mixer_mask;
        al_ = find_openal(why_no_library);
        device_ = al_ == nullptr ? nullptr : al_->alcOpenDevice(nullptr);
        if (device_ != nullptr) {
            context_ = al_->alcCreateContext(device_, nullptr);
        }
    }
    if (al_ == nullptr) {
        go_silent(why_no_library);
        return;
    }
    if (device_ == nullptr) {
        go_silent("no sound device could be opened");
        return;
    }
    if (context_ == nullptr || al_->alcMakeContextCurrent(context_) == ALC_FALSE) {
        go_silent("the sound device refused to play");
        return;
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
    al_->alGenSources(static_cast<ALsizei>(voices_.size()), voices_.data());
    al_->alGenSources(1, &hum_voice_);
    al_->alSourcei(hum_voice_, AL_BUFFER,
                   static_cast<ALint>(buffers_[static_cast<std::size_t>(Cue::thrust)]));
    al_->alSourcei(hum_voice_, AL_LOOPING, AL_TRUE);
    if (al_->alGetError() != AL_NO_ERROR) {
        go_silent("the sound device refused the game's sounds");
        return;
    }
    reports_disconnection_ = al_->alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE;
    // OpenAL Soft's wave file writer keeps time by the samples it writes:
    // paused, it would cut the silences out of the recording (and, resumed,
    // it writes over its own header), so it is never paused.
    const char* device_name = al_->alcGetString(device_, kAllDevicesSpecifier);
    const bool writes_a_file =
        device_name != nullptr && std::string_view(device_name) == "Wave File Writer";
    if (!writes_a_file &&
        al_->alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") == ALC_TRUE) {
        using DeviceCall = void (*)(ALCdevice*);
        pause_device_ =
            reinterpret_cast<DeviceCall>(al_->alcGetProcAddress(device_, "alcDevicePauseSOFT"));
        resume_device_ =
            reinterpret_cast<DeviceCall>(al_->alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
    }
    pause_when_quiet();
}

OpenAlOutput::~OpenAlOutput() {
    if (context_ != nullptr) {
        al_->alDeleteSources(1, &hum_voice_);
        al_->alDeleteSources(static_cast<ALsizei>(voices_.size()), voices_.data());
        al_->alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
        al_->alcMakeContextCurrent(nullptr);
        al_->alcDestroyContext(context_);
    }
    if (device_ != nullptr) {
        al_->alcCloseDevice(device_);
    }
}

void OpenAlOutput::go_silent(const std::string& why) {
    if (context_ != nullptr) {
        al_->alcMakeContextCurrent(nullptr);
        al_->alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_ != nullptr) {
        al_->alcCloseDevice(device_);
        device_ = nullptr;
    }
    if (report_) {
        report_("Sound is off: " + why + "; the game plays on silently.");
    }
}

bool OpenAlOutput::device_connected() {
    if (silent()) {
        return false;
    }
    if (reports_disconnection_) {
        ALCint connected = ALC_TRUE;
        al_->alcGetIntegerv(device_, kConnected, 1, &connected);
        if (connected == ALC_FALSE) {
            go_silent("the sound device was lost");
            return false;
        }
    }
    return true;
}

void OpenAlOutput::resume() {
    if (paused_) {
        const SignalsBlockedForNewThreads mixer_mask;
        resume_device_(device_);
        paused_ = false;
    }
}

void OpenAlOutput::pause_when_quiet() {
    if (paused_ || pause_device_ == nullptr || resume_device_ == nullptr || humming_ ||
        (in_play_ && !muted_)) {
        return;
    }
    for (const ALuint voice : voices_) {
        ALint state = AL_STOPPED;
        al_->alGetSourcei(voice, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            return;
        }
    }
    pause_device_(device_);
    paused_ = true;
}

void OpenAlOutput::mute(bool muted) {
    muted_ = muted;
    if (!muted || !device_connected()) {
        return;
    }
    // One by one: Emscripten's alSourceStopv fails on the page.
    for (const ALuint voice : voices_) {
        al_->alSourceStop(voice);
    }
    al_->alSourceStop(hum_voice_);
    humming_ = false;
    pause_when_quiet();
}

void OpenAlOutput::play(Cue cue) {
    if (muted_ || !device_connected()) {
        return;
    }
    resume();
    // A free voice, the one started longest ago first; with none free, the
    // one started longest ago.
    std::size_t chosen = next_voice_;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        const std::size_t candidate = (next_voice_ + i) % voices_.size();
        ALint state = AL_STOPPED;
        al_->alGetSourcei(voices_[candidate], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            chosen = candidate;
            break;
        }
    }
    next_voice_ = (chosen + 1) % voices_.size();
    const ALuint voice = voices_[chosen];
    al_->alSourceStop(voice);
    al_->alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<std::size_t>(cue)]));
    al_->alSourcePlay(voice);
    if (timing_log_) {
        timing_log_("sound " + std::string(cue_name(cue)));
    }
}

void OpenAlOutput::in_play(bool playing) {
    in_play_ = playing;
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
    if (on != humming_) {
        humming_ = on;
        if (on) {
            resume();
            al_->alSourcePlay(hum_voice_);
        } else {
            al_->alSourceStop(hum_voice_);
        }
    }
    pause_when_quiet();
}

} // namespace sound
