#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace sound {

// The OpenAL calls the game makes, through one table. On the desktop the
// library is loaded when sound starts, and only where the machine has a
// sound system: linked to the program, OpenAL Soft and the sound libraries
// it brings (ALSA, sndio) cost every game about a megabyte, heard or not.
// In the page they are Emscripten's own.
struct OpenAlLibrary {
    decltype(&::alcOpenDevice) alcOpenDevice;
    decltype(&::alcCloseDevice) alcCloseDevice;
    decltype(&::alcCreateContext) alcCreateContext;
    decltype(&::alcDestroyContext) alcDestroyContext;
    decltype(&::alcMakeContextCurrent) alcMakeContextCurrent;
    decltype(&::alcIsExtensionPresent) alcIsExtensionPresent;
    decltype(&::alcGetProcAddress) alcGetProcAddress;
    decltype(&::alcGetString) alcGetString;
    decltype(&::alcGetIntegerv) alcGetIntegerv;
    decltype(&::alGetError) alGetError;
    decltype(&::alGenBuffers) alGenBuffers;
    decltype(&::alDeleteBuffers) alDeleteBuffers;
    decltype(&::alBufferData) alBufferData;
    decltype(&::alGenSources) alGenSources;
    decltype(&::alDeleteSources) alDeleteSources;
    decltype(&::alSourcei) alSourcei;
    decltype(&::alGetSourcei) alGetSourcei;
    decltype(&::alSourcePlay) alSourcePlay;
    decltype(&::alSourceStop) alSourceStop;
};

// The library, loaded once and kept while the program runs (its mixer
// threads outlive any one use); null if it cannot be loaded, with `why`
// saying so in a few words.
const OpenAlLibrary* openal_library(std::string& why);

} // namespace sound
