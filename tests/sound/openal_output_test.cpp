#include "sound/openal_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/microseconds.h"
#include "sound/cue.h"
#include "sound/openal_library.h"

namespace {

using sound::Cue;

// An OpenAL that keeps each source's state, buffer and gain and nothing
// else: a cue sounds from its play until it is stopped, or until the test
// says it has run out. Its device may pause, be lost and come back, as a
// sound server ends and starts again. OpenAL's calls are plain functions, so
// the state is global, and so is the clock the output is handed.
struct Source {
    ALint state = AL_INITIAL;
    ALint buffer = 0;
    ALfloat gain = 1.0F;
    // Plays so far when this one started: the order cues were started in.
    std::uint64_t started = 0;
};

struct FakeOpenAl {
    std::map<ALuint, Source> sources;
    ALuint last_buffer = 0;
    ALuint last_source = 0;
    std::uint64_t plays = 0;
    platform::Microseconds now_us = 0;
    // Whether the device offers pausing and says when it is lost.
    bool extensions = false;
    bool server_up = true;
    bool connected = true;
    bool paused = false;
    int opens = 0;
};

FakeOpenAl fake;
char device_handle;
char context_handle;

// The buffers are made in the order of kEveryCue, afresh on each opening.
Cue cue_of(ALint buffer) {
    return sound::kEveryCue[static_cast<std::size_t>(buffer - 1) % sound::kEveryCue.size()];
}

void pause_fake_device(ALCdevice*) {
    fake.paused = true;
}

void resume_fake_device(ALCdevice*) {
    fake.paused = false;
}

const sound::OpenAlLibrary kFakeLibrary{
    [](const ALCchar*) {
        ++fake.opens;
        fake.connected = fake.server_up;
        return fake.server_up ? reinterpret_cast<ALCdevice*>(&device_handle) : nullptr;
    },
    [](ALCdevice*) -> ALCboolean { return ALC_TRUE; },
    [](ALCdevice*, const ALCint*) { return reinterpret_cast<ALCcontext*>(&context_handle); },
    [](ALCcontext*) {},
    [](ALCcontext*) -> ALCboolean { return ALC_TRUE; },
    [](ALCdevice*, const ALCchar*) -> ALCboolean { return fake.extensions ? ALC_TRUE : ALC_FALSE; },
    [](ALCdevice*, const ALCchar* name) -> void* {
        const std::string asked(name);
        if (asked == "alcDevicePauseSOFT") {
            return reinterpret_cast<void*>(&pause_fake_device);
        }
        return asked == "alcDeviceResumeSOFT" ? reinterpret_cast<void*>(&resume_fake_device)
                                              : nullptr;
    },
    [](ALCdevice*, ALCenum) -> const ALCchar* { return "Fake"; },
    [](ALCdevice*, ALCenum, ALCsizei, ALCint* value) {
        *value = fake.connected ? ALC_TRUE : ALC_FALSE;
    },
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
    [](ALuint source, ALenum param, ALfloat value) {
        if (param == AL_GAIN) {
            fake.sources.at(source).gain = value;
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

// What is heard: a voice fading out, at no gain, is on its way out.
std::vector<std::string> sounding() {
    std::vector<std::string> names;
    for (const auto& [id, source] : fake.sources) {
        if (source.state == AL_PLAYING && source.gain > 0) {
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
    sound::OpenAlOutput output(
        find_fake, [] { return fake.now_us; },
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

// What the output is told over time, with the device able to pause and to
// say when it is lost: a frame's in_play and hum, as the frame timer and
// the frame rate's timer tell them.
class OpenAlOverTime : public testing::Test {
protected:
    void frame(bool in_play, bool hum = false) {
        output.in_play(in_play);
        output.hum(hum);
    }

    // Frames every 20 ms for `us` more of the clock.
    void frames_for(platform::Microseconds us, bool in_play, bool hum = false) {
        for (const platform::Microseconds end = fake.now_us + us; fake.now_us < end;) {
            fake.now_us += 20'000;
            frame(in_play, hum);
        }
    }

    const Source& voice_of(Cue cue) const {
        const Source* latest = nullptr;
        for (const auto& [id, source] : fake.sources) {
            if (source.buffer > 0 && cue_of(source.buffer) == cue &&
                (latest == nullptr || source.started > latest->started)) {
                latest = &source;
            }
        }
        EXPECT_NE(latest, nullptr) << sound::cue_name(cue) << " was never played";
        return *latest;
    }

    // A fresh OpenAL, before the output opens it.
    struct FreshOpenAl {
        FreshOpenAl() {
            fake = {};
            fake.extensions = true;
        }
    } fresh;
    std::vector<std::string> reports;
    sound::OpenAlOutput output{find_fake, [] { return fake.now_us; },
                               [this](const std::string& line) { reports.push_back(line); }};
};

struct FadeCase {
    const char* name;
    // What sounds before the stop, and what stops it.
    std::vector<Step> steps;
    bool leaves_play;
    Cue stopped;
};

void PrintTo(const FadeCase& c, std::ostream* out) {
    *out << c.name;
}

class OpenAlFades : public OpenAlOverTime, public testing::WithParamInterface<FadeCase> {};

// A voice stopped at once clicks: it must go on, at no gain, while the mixer
// ramps its gain down, and be stopped only once that has been heard.
TEST_P(OpenAlFades, AStoppedVoiceFadesOutBeforeItStops) {
    const FadeCase& c = GetParam();
    frame(true);
    for (const Step& step : c.steps) {
        switch (step.kind) {
            case Step::play: output.play(step.cue); break;
            case Step::hum_on: output.hum(true); break;
            case Step::hum_off: output.hum(false); break;
            case Step::mute: output.mute(true); break;
            default: FAIL() << "no such step here";
        }
    }
    if (c.leaves_play) {
        frame(false);
    }
    const Source& stopped = voice_of(c.stopped);
    EXPECT_EQ(stopped.state, AL_PLAYING) << "cut, not faded";
    EXPECT_EQ(stopped.gain, 0.0F);
    frames_for(sound::OpenAlOutput::kFadeUs, !c.leaves_play);
    EXPECT_EQ(stopped.state, AL_STOPPED) << "never stopped after its fade";
    EXPECT_TRUE(reports.empty()) << reports.front();
}

INSTANTIATE_TEST_SUITE_P(
    Stops, OpenAlFades,
    testing::Values(FadeCase{"TheHumLetGo", {{Step::hum_on}, {Step::hum_off}}, false, Cue::thrust},
                    FadeCase{"AVoiceTakenForAnotherCue",
                             then({play(Cue::large_rock_hit)}, kEightShots), false,
                             Cue::large_rock_hit},
                    FadeCase{"TheMenuOpened", {play(Cue::craft_lost)}, true, Cue::craft_lost},
                    FadeCase{"TheHumAsTheMenuOpens", {{Step::hum_on}}, true, Cue::thrust},
                    FadeCase{"Muting", {play(Cue::jump), {Step::mute}}, false, Cue::jump}),
    [](const testing::TestParamInfo<FadeCase>& info) { return std::string(info.param.name); });

// Thrust, open the menu, let go of Up in it, close it: nothing the menu cut
// off may sound again, neither resumed nor left in the paused device.
TEST_F(OpenAlOverTime, WhatTheMenuCutOffIsGoneWhenItCloses) {
    frame(true, true);
    output.play(Cue::craft_lost);
    frames_for(100'000, true, true);
    frames_for(sound::OpenAlOutput::kFadeUs + 40'000, false);
    EXPECT_FALSE(fake.paused) << "paused before the fade's silence reached the server";
    frames_for(sound::OpenAlOutput::kSettleUs, false);
    EXPECT_TRUE(fake.paused) << "the device runs on in the menu with nothing to play";
    frames_for(100'000, true);
    EXPECT_FALSE(fake.paused);
    EXPECT_EQ(sounding(), std::vector<std::string>{});
    for (const auto& [id, source] : fake.sources) {
        EXPECT_NE(source.state, AL_PLAYING) << sound::cue_name(cue_of(source.buffer));
    }
}

// The sound server ends, and starts again a while later: the loss is said
// once, the device is looked for every few seconds, quietly, and sound is
// back once the server is.
TEST_F(OpenAlOverTime, ALostDeviceIsLookedForEveryFewSecondsUntilItIsBack) {
    frames_for(100'000, true);
    fake.server_up = false;
    fake.connected = false;
    frames_for(20'000, true);
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_NE(reports.front().find("lost"), std::string::npos) << reports.front();
    EXPECT_TRUE(output.silent());
    const int opens_at_loss = fake.opens;
    constexpr int kTries = 4;
    frames_for(kTries * sound::OpenAlOutput::kRetryUs, true);
    EXPECT_EQ(fake.opens - opens_at_loss, kTries) << "not one try every few seconds";
    fake.server_up = true;
    frames_for(sound::OpenAlOutput::kRetryUs, true);
    ASSERT_FALSE(output.silent()) << "the device not found again";
    output.play(Cue::shot);
    EXPECT_EQ(sounding(), std::vector<std::string>{"shot"});
    EXPECT_EQ(reports.size(), 1U) << reports.back();
}

} // namespace
