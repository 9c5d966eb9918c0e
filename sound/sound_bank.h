#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sound/cue.h"
#include "sound/synth.h"

namespace sound {

// The recipe of each cue's sound.
const Recipe& recipe_for(Cue cue);

// Every cue's sound, synthesized once when the game starts; no sample file
// is read. All of them together take well under a megabyte.
class SoundBank {
public:
    SoundBank();
    const std::vector<std::int16_t>& samples(Cue cue) const {
        return samples_[static_cast<std::size_t>(cue)];
    }

private:
    std::array<std::vector<std::int16_t>, kEveryCue.size()> samples_;
};

} // namespace sound
