#pragma once

#include "sound/cue.h"

namespace sound {

// Where the cues the game makes are heard: a sound device, or a list kept
// by a test.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts a cue's sound, over whatever else plays.
    virtual void play(Cue cue) = 0;
    // Whether the engine's hum loops: told after every frame and twice a
    // second besides, so an output acts only on a change, and may rest
    // when nothing sounds.
    virtual void hum(bool on) = 0;
    // Whether the game is in play, so that a cue may come at any frame:
    // told before the frame's cues and hum, as often. Out of play (paused,
    // over, waiting for a name) nothing is coming, and an output may rest.
    virtual void in_play(bool playing) = 0;
};

} // namespace sound
