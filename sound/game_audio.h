#pragma once

#include <functional>
#include <string>

#include "game/form1.h"
#include "sound/cue_listener.h"
#include "sound/openal_output.h"
#include "sound/sound_bank.h"

namespace sound {

// The game heard through the machine's sound device: its sounds made, its
// cues read after every frame tick and played. Made once the form is, and
// kept while it plays; `report` takes the one line said when sound is off.
class GameAudio {
public:
    GameAudio(game::Form1& form, std::function<void(const std::string&)> report);

private:
    SoundBank bank_;
    OpenAlOutput output_;
    CueListener listener_;
};

} // namespace sound
