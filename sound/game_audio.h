#pragma once

#include <functional>
#include <string>

#include "game/form1.h"
#include "sound/cue_listener.h"
#include "sound/mute_choice.h"
#include "sound/openal_output.h"

namespace sound {

// The game heard through the machine's sound device, by the OpenAL
// `find_openal` finds: its sounds made, its cues read after every frame
// tick and played. Made once the form is, and kept while it plays; `report`
// takes the one line said when sound is off or its setting cannot be kept;
// `timing_log`, where given, hears each cue as it is handed to the sound
// device.
//
// M mutes and unmutes while no text box is in use (a name with an M types
// as it is), and the game's own keys never see it. The choice is kept in
// `mute_file` for the next run; `start_muted` mutes this one from the start
// whatever was kept.
class GameAudio {
public:
    GameAudio(OpenAlFinder find_openal, game::Form1& form,
              std::function<void(const std::string&)> report, const std::string& mute_file,
              bool start_muted, const std::function<void(const std::string&)>& timing_log = {});

    bool muted() const { return output_.muted(); }
    void toggle_mute();
    // Told of every change, where a driver shows it (the page's speaker).
    std::function<void(bool muted)> on_mute_change;

private:
    std::function<void(const std::string&)> report_;
    OpenAlOutput output_;
    CueListener listener_;
    MuteChoice choice_;
};

} // namespace sound
