#include "sound/system_openal.h"

#include <dlfcn.h>

#include <cstdlib>

#include "sound/sound_system.h"

namespace sound {
namespace {

// The name of the library's ABI, as the Debian package installs it.
constexpr const char* kLibraryName = "libopenal.so.1";

template <typename Function>
bool look_up(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// False, and `why` set, if the library or one of its calls is missing.
bool load(OpenAlLibrary& al, std::string& why) {
    // OpenAL Soft writes its errors straight to standard error, read once
    // as it loads: a sound server that ends mid-game would leave a line of
    // its own for every failed write and every look for the device again,
    // where the game says once what matters. A player's own setting wins.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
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
                          look_up(library, "alSourcef", al.alSourcef) &&
                          look_up(library, "alGetSourcei", al.alGetSourcei) &&
                          look_up(library, "alSourcePlay", al.alSourcePlay) &&
                          look_up(library, "alSourceStop", al.alSourceStop);
    if (!complete) {
        dlclose(library);
        why = std::string(kLibraryName) + " lacks a call the game makes";
    }
    return complete;
}

} // namespace

const OpenAlLibrary* system_openal(std::string& why) {
    // Asked on every call and not remembered: a refusal here leaves the load untried, so a later
    // call can still make it.
    if (!sound_system_present()) {
        why = "this machine has no sound device";
        return nullptr;
    }
    static OpenAlLibrary library{};
    static std::string failure;
    // Runs once, even with several threads calling; a failed load is never retried. It writes to
    // both statics above, so they must come first.
    static const bool loaded = load(library, failure);
    // Clears any old text in the caller's string when the load succeeded.
    why = failure;
    return loaded ? &library : nullptr;
}

} // namespace sound
