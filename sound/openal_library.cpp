#include "sound/openal_library.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

#include <string_view>

// Emscripten's own names for the calls that pause and resume the device.
extern "C" void emscripten_alcDevicePauseSOFT(ALCdevice* device);
extern "C" void emscripten_alcDeviceResumeSOFT(ALCdevice* device);
#else
#include <dlfcn.h>
#endif

namespace sound {
namespace {

#if defined(__EMSCRIPTEN__)

// Emscripten's alcGetProcAddress hands out every call of its OpenAL by name,
// so linking it brings the whole library's script into the page (capture,
// effects, queries the game never makes). The game asks only for the two
// calls that pause the device.
ALCvoid* pause_device_calls(ALCdevice*, const ALCchar* name) {
    const std::string_view asked(name);
    if (asked == "alcDevicePauseSOFT") {
        return reinterpret_cast<ALCvoid*>(&emscripten_alcDevicePauseSOFT);
    }
    if (asked == "alcDeviceResumeSOFT") {
        return reinterpret_cast<ALCvoid*>(&emscripten_alcDeviceResumeSOFT);
    }
    return nullptr;
}

// Emscripten's OpenAL makes its AudioContext with the browser's default
// latency, "interactive", tuned for a sound card's comfort: headless
// Chromium reports 42 ms from a sound's start to its output, more than a
// cue may take. Asked for no latency at all, a browser gives the shortest
// its output allows (11 ms there). The wish is put on the page's
// AudioContext only while OpenAL makes its own.
EM_JS(void, ask_for_shortest_audio_latency, (bool asked), {
    if (asked) {
        var browsers = window.AudioContext;
        if (browsers) {
            window.AudioContext = function(options) {
                return new browsers(Object.assign({latencyHint : 0}, options));
            };
            window.AudioContext.browsers = browsers;
        }
    } else if (window.AudioContext && window.AudioContext.browsers) {
        window.AudioContext = window.AudioContext.browsers;
    }
});

ALCcontext* create_context_with_shortest_latency(ALCdevice* device, const ALCint* attributes) {
    ask_for_shortest_audio_latency(true);
    ALCcontext* context = alcCreateContext(device, attributes);
    ask_for_shortest_audio_latency(false);
    return context;
}

const OpenAlLibrary kEmscriptenOpenAl{
    alcOpenDevice,      alcCloseDevice,        create_context_with_shortest_latency,
    alcDestroyContext,  alcMakeContextCurrent, alcIsExtensionPresent,
    pause_device_calls, alcGetString,          alcGetIntegerv,
    alGetError,         alGenBuffers,          alDeleteBuffers,
    alBufferData,       alGenSources,          alDeleteSources,
    alSourcei,          alGetSourcei,          alSourcePlay,
    alSourceStop,
};

#else

// The name of the library's ABI, as the Debian package installs it.
constexpr const char* kLibraryName = "libopenal.so.1";

template <typename Function>
bool look_up(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// False, and `why` set, if the library or one of its calls is missing.
bool load(OpenAlLibrary& al, std::string& why) {
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        why = std::string(kLibraryName) + " could not be loaded";
        return false;
    }
    const bool complete = look_up(library, "alcOpenDevice", al.alcOpenDevice) &&
                          look_up(library, "alcCloseDevice", al.alcCloseDevice) &&
                          look_up(library, "alcCreateContext", al.alcCreateContext) &&
                          look_up(library, "alcDestroyContext", al.alcDestroyContext) &&
                          look_up(library, "alcMakeContextCurrent", al.alcMakeContextCurrent) &&
                          look_up(library, "alcIsExtensionPresent", al.alcIsExtensionPresent) &&
                          look_up(library, "alcGetProcAddress", al.alcGetProcAddress) &&
                          look_up(library, "alcGetString", al.alcGetString) &&
                          look_up(library, "alcGetIntegerv", al.alcGetIntegerv) &&
                          look_up(library, "alGetError", al.alGetError) &&
                          look_up(library, "alGenBuffers", al.alGenBuffers) &&
                          look_up(library, "alDeleteBuffers", al.alDeleteBuffers) &&
                          look_up(library, "alBufferData", al.alBufferData) &&
                          look_up(library, "alGenSources", al.alGenSources) &&
                          look_up(library, "alDeleteSources", al.alDeleteSources) &&
                          look_up(library, "alSourcei", al.alSourcei) &&
                          look_up(library, "alGetSourcei", al.alGetSourcei) &&
                          look_up(library, "alSourcePlay", al.alSourcePlay) &&
                          look_up(library, "alSourceStop", al.alSourceStop);
    if (!complete) {
        dlclose(library);
        why = std::string(kLibraryName) + " lacks a call the game makes";
    }
    return complete;
}

#endif

} // namespace

const OpenAlLibrary* openal_library(std::string& why) {
#if defined(__EMSCRIPTEN__)
    (void)why;
    return &kEmscriptenOpenAl;
#else
    static OpenAlLibrary library{};
    static std::string failure;
    static const bool loaded = load(library, failure);
    why = failure;
    return loaded ? &library : nullptr;
#endif
}

} // namespace sound
