#pragma once

#include <string>

#include "sound/openal_library.h"

namespace drivers::web {

// The page's OpenAL: Emscripten's, over Web Audio, which every browser has.
// Its context asks for the shortest latency the browser's output allows.
const sound::OpenAlLibrary* page_openal(std::string& why);

} // namespace drivers::web
