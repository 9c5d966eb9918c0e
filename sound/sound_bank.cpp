#include "sound/sound_bank.h"

namespace sound {
namespace {

// In the order of the cues. A short bright zap for a shot; rocks break in a
// burst of noise, deep for a large one and sharper for a small one; the
// craft goes in a long falling crash; a jump is a rising whoosh, the charge
// a short high chime; game over falls slowly; the engine hums low.
constexpr std::array<Recipe, kEveryCue.size()> kRecipes{{
    {.wave = Wave::square,
     .start_hz = 1400,
     .end_hz = 300,
     .length_ms = 110,
     .attack_ms = 2,
     .release_ms = 90,
     .volume_permille = 220},
    {.wave = Wave::noise,
     .start_hz = 1800,
     .end_hz = 500,
     .length_ms = 480,
     .attack_ms = 3,
     .release_ms = 440,
     .volume_permille = 650},
    {.wave = Wave::noise,
     .start_hz = 5000,
     .end_hz = 2000,
     .length_ms = 260,
     .attack_ms = 2,
     .release_ms = 230,
     .volume_permille = 500},
    {.wave = Wave::noise,
     .start_hz = 1200,
     .end_hz = 120,
     .length_ms = 950,
     .attack_ms = 5,
     .release_ms = 900,
     .volume_permille = 800},
    {.wave = Wave::triangle,
     .start_hz = 180,
     .end_hz = 1700,
     .length_ms = 360,
     .attack_ms = 20,
     .release_ms = 120,
     .volume_permille = 550},
    {.wave = Wave::triangle,
     .start_hz = 1320,
     .end_hz = 1320,
     .length_ms = 160,
     .attack_ms = 2,
     .release_ms = 140,
     .volume_permille = 400},
    {.wave = Wave::saw,
     .start_hz = 440,
     .end_hz = 70,
     .length_ms = 1000,
     .attack_ms = 10,
     .release_ms = 400,
     .volume_permille = 450},
    // A loop: whole periods of noise, no rise or fall, so that it joins
    // itself without a click.
    {.wave = Wave::noise,
     .start_hz = 700,
     .end_hz = 700,
     .length_ms = 500,
     .attack_ms = 0,
     .release_ms = 0,
     .volume_permille = 180},
}};

} // namespace

const Recipe& recipe_for(Cue cue) {
    return kRecipes[static_cast<std::size_t>(cue)];
}

SoundBank::SoundBank() {
    for (const Cue cue : kEveryCue) {
        samples_[static_cast<std::size_t>(cue)] = synthesize(recipe_for(cue));
    }
}

} // namespace sound
