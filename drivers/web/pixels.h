#pragma once

#include <cmath>

#include "platform/form.h"

namespace drivers::web {

// The page lays the form out at one CSS pixel per logical pixel.
inline int to_pixels(float twips) {
    return static_cast<int>(std::lround(twips / platform::Form::kTwipsPerPixel));
}

} // namespace drivers::web
