#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "sound/sound_bank.h"
#include "sound/synth.h"

namespace {

using sound::Cue;

int loudest(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(samples.size(), from + count); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

// Every sound is short and all fit in well under a megabyte; a cue fades in
// and out, so it starts and ends without a click, and the hum, which loops,
// holds its loudness to its last sample, so that it joins itself.
TEST(SoundBank, SoundsAreShortSmallAndClickFree) {
    const sound::SoundBank bank;
    std::size_t bytes = 0;
    for (const Cue cue : sound::kEveryCue) {
        SCOPED_TRACE(std::string(sound::cue_name(cue)));
        const std::vector<std::int16_t>& samples = bank.samples(cue);
        bytes += samples.size() * sizeof samples[0];
        EXPECT_LE(samples.size(), static_cast<std::size_t>(sound::kSampleRate));
        EXPECT_GT(loudest(samples, 0, samples.size()), 2000) << "hardly heard";
        const std::size_t edge = sound::kSampleRate / 1000; // a millisecond
        const int at_end = loudest(samples, samples.size() - edge, edge);
        if (cue == Cue::thrust) {
            EXPECT_GT(at_end, 1000) << "the loop fades";
        } else {
            EXPECT_LT(std::abs(static_cast<int>(samples.front())), 100) << "starts with a click";
            EXPECT_LT(at_end, 800) << "ends with a click";
        }
    }
    EXPECT_LT(bytes, 1U << 20U);
}

struct WaveCase {
    const char* name;
    sound::Wave wave;
    // Sign changes over a second at 441 Hz: two a period for a tone.
    int crossings;
};

class Waves : public testing::TestWithParam<WaveCase> {};

// A steady tone crosses zero twice a period; noise, held for a period at a
// time, changes sign at half the periods' ends.
TEST_P(Waves, HaveThePitchAsked) {
    const std::vector<std::int16_t> samples = sound::synthesize({.wave = GetParam().wave,
                                                                 .start_hz = 441,
                                                                 .end_hz = 441,
                                                                 .length_ms = 1000,
                                                                 .volume_permille = 1000});
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    }
    EXPECT_NEAR(crossings, GetParam().crossings, GetParam().crossings / 10);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Waves,
                         testing::Values(WaveCase{"Square", sound::Wave::square, 882},
                                         WaveCase{"Triangle", sound::Wave::triangle, 882},
                                         WaveCase{"Saw", sound::Wave::saw, 882},
                                         WaveCase{"Noise", sound::Wave::noise, 220}),
                         [](const testing::TestParamInfo<WaveCase>& info) {
                             return std::string(info.param.name);
                         });

// A sweep ends near its last pitch: the last tenth of a 200 Hz to 2000 Hz
// square holds periods of about 11 to 13 samples.
TEST(Synth, ASweepEndsAtItsLastPitch) {
    const std::vector<std::int16_t> samples = sound::synthesize(
        {.wave = sound::Wave::square, .start_hz = 200, .end_hz = 2000, .length_ms = 1000});
    int crossings = 0;
    const std::size_t from = samples.size() * 9 / 10;
    for (std::size_t i = from + 1; i < samples.size(); ++i) {
        crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    }
    // 1910 Hz on average over the last tenth of a second: 382 crossings.
    EXPECT_NEAR(crossings, 382, 10);
}

} // namespace
