#pragma once

#include <cstdint>
#include <vector>

namespace sound {

// Every sound is made at this rate, mono, in 16-bit samples.
inline constexpr int kSampleRate = 22050;

enum class Wave : std::uint8_t {
    square,
    triangle,
    saw,
    // White noise held for one period of the pitch: a low pitch rumbles, a
    // high one hisses.
    noise,
};

// A sound in a few numbers: a wave whose pitch sweeps from one frequency to
// another, shaped by a rise and a fall in loudness.
struct Recipe {
    Wave wave = Wave::square;
    int start_hz = 440;
    int end_hz = 440;
    int length_ms = 100;
    // The loudness rises from nothing over the attack, holds, then falls to
    // nothing over the release, which ends the sound. A loop has neither.
    int attack_ms = 0;
    int release_ms = 0;
    // Of full scale, in thousandths.
    int volume_permille = 500;
};

// The recipe's samples. Whole-number arithmetic only, so that every machine
// and compiler makes the very same samples, as every machine replays the
// very same game.
std::vector<std::int16_t> synthesize(const Recipe& recipe);

} // namespace sound
