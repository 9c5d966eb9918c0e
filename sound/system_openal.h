#pragma once

#include <string>

#include "sound/openal_library.h"

namespace sound {

// The desktop's OpenAL: OpenAL Soft, loaded when sound starts, and only
// where the machine has a sound system (sound_system.h). Linked to the
// program, it and the sound libraries it brings (ALSA, sndio) would cost
// every game about a megabyte, heard or not. Loaded once and kept while the
// program runs, since its mixer threads outlive any one use.
const OpenAlLibrary* system_openal(std::string& why);

} // namespace sound
