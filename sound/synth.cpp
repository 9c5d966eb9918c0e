#include "sound/synth.h"

#include <algorithm>

namespace sound {
namespace {

constexpr std::int64_t kFullScale = 32767;

std::int64_t samples_in(int milliseconds) {
    return static_cast<std::int64_t>(milliseconds) * kSampleRate / 1000;
}

// The phase step per sample for `hz`: a whole turn of the 32-bit phase is a
// period.
std::uint32_t phase_step(std::int64_t hz) {
    return static_cast<std::uint32_t>((hz << 32U) / kSampleRate);
}

// A xorshift generator: the same numbers on every machine.
class Noise {
public:
    std::uint32_t next() {
        state_ ^= state_ << 13U;
        state_ ^= state_ >> 17U;
        state_ ^= state_ << 5U;
        return state_;
    }

private:
    std::uint32_t state_ = 0x2545f491U;
};

// The wave at `phase`, from -32768 to 32767.
std::int64_t wave_at(Wave wave, std::uint32_t phase, std::int64_t held_noise) {
    const auto top = static_cast<std::int64_t>(phase >> 16U); // 0..65535
    switch (wave) {
        case Wave::square: return top < 32768 ? kFullScale : -kFullScale;
        case Wave::saw: return top - 32768;
        case Wave::triangle: return top < 32768 ? top * 2 - 32768 : 98303 - top * 2;
        case Wave::noise: return held_noise;
    }
    return 0;
}

} // namespace

std::vector<std::int16_t> synthesize(const Recipe& recipe) {
    const std::int64_t length = std::max<std::int64_t>(samples_in(recipe.length_ms), 1);
    const std::int64_t attack = samples_in(recipe.attack_ms);
    const std::int64_t release = samples_in(recipe.release_ms);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(length));
    Noise noise;
    std::int64_t held_noise = 0;
    std::uint32_t phase = 0;
    for (std::int64_t i = 0; i < length; ++i) {
        // Loudness in 1/65536ths: a straight rise and a straight fall.
        std::int64_t loudness = 65536;
        if (i < attack) {
            loudness = i * 65536 / attack;
        }
        const std::int64_t left = length - i;
        if (left < release) {
            loudness = std::min(loudness, left * 65536 / release);
        }
        const std::int64_t value = wave_at(recipe.wave, phase, held_noise);
        const std::int64_t sample = value * recipe.volume_permille / 1000 * loudness / 65536;
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::clamp<std::int64_t>(sample, -32768, 32767));

        const std::int64_t hz = recipe.start_hz + (recipe.end_hz - recipe.start_hz) * i / length;
        const std::uint32_t before = phase;
        phase += phase_step(hz);
        if (phase < before) {
            // A period ended: noise holds a new value for the next one.
            held_noise = static_cast<std::int64_t>(noise.next() >> 16U) - 32768;
        }
    }
    return samples;
}

} // namespace sound
