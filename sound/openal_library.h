#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace sound {

// The OpenAL calls the game makes, through one table, so that each program
// chooses where its OpenAL comes from: the desktop loads OpenAL Soft when
// sound starts (system_openal.h), the page has Emscripten's, over Web Audio.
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
    decltype(&::alSourcef) alSourcef;
    decltype(&::alGetSourcei) alGetSourcei;
    decltype(&::alSourcePlay) alSourcePlay;
    decltype(&::alSourceStop) alSourceStop;
};

// Finds the OpenAL to play through, once sound starts: null where there is
// none, with `why` saying so in a few words.
using OpenAlFinder = const OpenAlLibrary* (*)(std::string& why);

} // namespace sound
