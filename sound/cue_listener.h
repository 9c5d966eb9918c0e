#pragma once

#include <cstdint>
#include <vector>

#include "game/form1.h"
#include "sound/cue.h"
#include "sound/sound_output.h"

namespace sound {

// What a frame tick made heard.
struct FrameSounds {
    std::vector<Cue> cues;
    // Whether the game runs: started, neither paused nor over.
    bool in_play = false;
    // Whether the engine hums from now on: while the craft thrusts, forward
    // or back, and the game runs.
    bool hum = false;
};

// Reads what the player should hear from the world, once a frame, by
// comparing it with what it saw the frame before. A frame makes each cue at
// most once: five rocks broken by one burst of debris are one loud break,
// not five sounds on top of each other. Once the game is over, with its own
// cue, it makes none. It only reads: the game's handlers never call it, so
// sound cannot change how the game plays.
class CueListener {
public:
    // Takes its first look at the form's world.
    explicit CueListener(game::Form1& form);

    // The cues of the frame tick that has just run.
    FrameSounds after_frame();

private:
    // What the listener keeps of the world between frames.
    struct Glance {
        std::int16_t points = 0;
        std::int16_t lives = 0;
        std::int16_t hyper_charge = 0;
        // When the fire gate opens again, while it is closed.
        platform::Microseconds gate_opens_us = -1;
        world::Boolean game_over = world::kFalse;
        std::vector<std::uint8_t> rock_sizes;
    };
    Glance glance() const;

    game::Form1& form_;
    Glance last_;
};

// Plays on `output` what `listener` hears after every frame tick of `form`,
// from now on. The form's frame timer runs the listener after its own
// handler, and its frame-rate timer tells the output again whether the
// game is in play and the hum; both must outlive the form's play.
void play_cues(game::Form1& form, CueListener& listener, SoundOutput& output);

} // namespace sound
