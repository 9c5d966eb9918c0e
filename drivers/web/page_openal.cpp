#include "drivers/web/page_openal.h"

#include <emscripten/emscripten.h>

#include <string_view>

// Emscripten's own names for the calls that pause and resume the device.
extern "C" void emscripten_alcDevicePauseSOFT(ALCdevice* device);
extern "C" void emscripten_alcDeviceResumeSOFT(ALCdevice* device);

namespace drivers::web {
namespace {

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

const sound::OpenAlLibrary kEmscriptenOpenAl{
    alcOpenDevice,
    alcCloseDevice,
    create_context_with_shortest_latency,
    alcDestroyContext,
    alcMakeContextCurrent,
    alcIsExtensionPresent,
    pause_device_calls,
    alcGetString,
    alcGetIntegerv,
    alGetError,
    alGenBuffers,
    alDeleteBuffers,
    alBufferData,
    alGenSources,
    alDeleteSources,
    alSourcei,
    alSourcef,
    alGetSourcei,
    alSourcePlay,
    alSourceStop,
};

} // namespace

const sound::OpenAlLibrary* page_openal(std::string& /*why*/) {
    return &kEmscriptenOpenAl;
}

} // namespace drivers::web
