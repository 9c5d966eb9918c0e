#include "sound/openal_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "sound/cue.h"
#include "sound/openal_library.h"

namespace {

using sound::Cue;

// An OpenAL that keeps each source's state and buffer and nothing else: a
// cue sounds from its play until it is stopped, or until the test says it
// has run out. OpenAL's calls are plain functions, so the state is global.
struct Source {
    ALint state = AL_INITIAL;
    ALint buffer = 0;
    // Plays so far when this one started: the order cues were started in.
    std::uint64_t started = 0;
};

struct FakeOpenAl {
    std::map<ALuint, Source> sources;
    ALuint last_buffer = 0;
    ALuint last_source = 0;
    std::uint64_t plays = 0;
};

FakeOpenAl fake;
char device_handle;
char context_handle;

// The buffers are made in the order of kEveryCue.
Cue cue_of(ALint buffer) {
    return sound::kEveryCue[static_cast<std::size_t>(buffer - 1)];
}

const sound::OpenAlLibrary kFakeLibrary{
    [](const ALCchar*) { return reinterpret_cast<ALCdevice*>(&device_handle); },
    [](ALCdevice*) -> ALCboolean { return ALC_TRUE; },
    [](ALCdevice*, const ALCint*) { return reinterpret_cast<ALCcontext*>(&context_handle); },
    [](ALCcontext*) {},
    [](ALCcontext*) -> ALCboolean { return ALC_TRUE; },
    [](ALCdevice*, const ALCchar*) -> ALCboolean { return ALC_FALSE; },
    [](ALCdevice*, const ALCchar*) -> void* { return nullptr; },
    [](ALCdevice*, ALCenum) -> const ALCchar* { return "Fake"; },
    [](ALCdevice*, ALCenum, ALCsizei, ALCint*) {},
    []() -> ALenum { return AL_NO_ERROR; },
    [](ALsizei n, ALuint* buffers) {
        std::generate_n(buffers, n, [] { return ++fake.last_buffer; });
    },
    [](ALsizei, const ALuint*) {},
    [](ALuint, ALenum, const ALvoid*, ALsizei, ALsizei) {},
    [](ALsizei n, ALuint* sources) {
        std::generate_n(sources, n, [] {
            fake.sources[++fake.last_source] = {};
            return fake.last_source;
        });
    },
    [](ALsizei n, const ALuint* sources) {
        std::for_each(sources, sources + n, [](ALuint source) { fake.sources.erase(source); });
    },
    [](ALuint source, ALenum param, ALint value) {
        if (param == AL_BUFFER) {
            fake.sources.at(source).buffer = value;
        }
    },
    [](ALuint source, ALenum param, ALint* value) {
        if (param == AL_SOURCE_STATE) {
            *value = fake.sources.at(source).state;
        }
    },
    [](ALuint source) {
        Source& played = fake.sources.at(source);
        played.state = AL_PLAYING;
        played.started = ++fake.plays;
    },
    [](ALuint source) { fake.sources.at(source).state = AL_STOPPED; },
};

const sound::OpenAlLibrary* find_fake(std::string& /*why*/) {
    return &kFakeLibrary;
}

// What the output is told, in turn; `ends` is the earliest still sounding
// play of the cue coming to its end by itself.
struct Step {
    enum Kind { play, ends, hum_on, hum_off, mute, unmute } kind;
    Cue cue = Cue::shot;
};

struct SoundingCase {
    const char* name;
    std::vector<Step> steps;
    // What sounds after the last step, the hum as "thrust".
    std::vector<std::string> sounding;
};

void PrintTo(const SoundingCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<std::string> sounding() {
    std::vector<std::string> names;
    for (const auto& [id, source] : fake.sources) {
        if (source.state == AL_PLAYING) {
            names.emplace_back(sound::cue_name(cue_of(source.buffer)));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

void end_earliest(Cue cue) {
    Source* earliest = nullptr;
    for (auto& [id, source] : fake.sources) {
        if (source.state == AL_PLAYING && cue_of(source.buffer) == cue &&
            (earliest == nullptr || source.started < earliest->started)) {
            earliest = &source;
        }
    }
    ASSERT_NE(earliest, nullptr) << sound::cue_name(cue) << " was not sounding";
    earliest->state = AL_STOPPED;
}

class OpenAlSounding : public testing::TestWithParam<SoundingCase> {
protected:
    void SetUp() override { fake = {}; }
};

TEST_P(OpenAlSounding, WhatSoundsAfterEachCase) {
    std::vector<std::string> reports;
    sound::OpenAlOutput output(find_fake,
                               [&](const std::string& line) { reports.push_back(line); });
    ASSERT_FALSE(output.silent()) << reports.front();
    output.in_play(true);
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
            case Step::play: output.play(step.cue); break;
            case Step::ends: end_earliest(step.cue); break;
            case Step::hum_on: output.hum(true); break;
            case Step::hum_off: output.hum(false); break;
            case Step::mute: output.mute(true); break;
            case Step::unmute: output.mute(false); break;
        }
    }
    EXPECT_EQ(sounding(), GetParam().sounding);
    EXPECT_TRUE(reports.empty()) << reports.front();
}

Step play(Cue cue) {
    return {Step::play, cue};
}

const std::vector<Step> kEightShots(8, play(Cue::shot));

std::vector<Step> then(std::vector<Step> steps, const std::vector<Step>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

INSTANTIATE_TEST_SUITE_P(
    Voices, OpenAlSounding,
    testing::Values(
        // A shot fired as a rock breaks must not cut the break short.
        SoundingCase{"ACueLeavesTheOneBeforeSounding",
                     {play(Cue::large_rock_hit), play(Cue::shot)},
                     {"large_rock_hit", "shot"}},
        SoundingCase{"WithEveryVoiceBusyTheOldestGivesWay",
                     then({play(Cue::large_rock_hit)}, kEightShots),
                     std::vector<std::string>(8, "shot")},
        // The voice of a cue that has run out is free again, before the
        // oldest one still sounding.
        SoundingCase{"AVoiceThatFellSilentIsTakenFirst",
                     then(then({play(Cue::large_rock_hit)}, std::vector<Step>(7, play(Cue::shot))),
                          {{Step::ends, Cue::shot}, play(Cue::jump)}),
                     {"jump", "large_rock_hit", "shot", "shot", "shot", "shot", "shot", "shot"}},
        SoundingCase{
            "TheHumSoundsBesideTheCues", {{Step::hum_on}, play(Cue::shot)}, {"shot", "thrust"}},
        SoundingCase{"TheHumStopsWhenAskedAndTheCuesSoundOn",
                     {{Step::hum_on}, play(Cue::shot), {Step::hum_off}},
                     {"shot"}},
        // `--mute` with Up held: the frames ask for the hum all along.
        SoundingCase{"MutedNothingSoundsThoughTheHumIsAskedFor",
                     {{Step::mute}, {Step::hum_on}, play(Cue::shot), {Step::hum_on}},
                     {}},
        SoundingCase{"MutingSilencesTheHumAndTheCues",
                     {{Step::hum_on}, play(Cue::shot), {Step::mute}, {Step::hum_on}},
                     {}},
        SoundingCase{"UnmutedTheHumComesBackWithTheNextFrame",
                     {{Step::mute}, {Step::hum_on}, {Step::unmute}, {Step::hum_on}},
                     {"thrust"}}),
    [](const testing::TestParamInfo<SoundingCase>& info) { return std::string(info.param.name); });

} // namespace
