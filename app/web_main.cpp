// The game in a web page. The page's address chooses what it does: a game
// as usual, `?record` (or `?record=NAME.demo`) to record a demo as the game
// goes, under a name of its own from the date and time, `?replay=NAME.demo`
// to watch a demo the player picked. The browser's event loop drives the
// game once main returns, so everything here lives as long as the page.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "app/demo_report.h"
#include "app/replay_session.h"
#include "drivers/web/page_openal.h"
#include "drivers/web/web_driver.h"
#include "drivers/web/working_directory.h"
#include "game/form1.h"
#include "game/outline_loader.h"
#include "journal/demo_recorder.h"
#include "platform/text_file.h"
#include "sound/game_audio.h"

namespace {

using drivers::web::GamePhase;
using drivers::web::WebDriver;

// Where the page keeps the player's choice to mute the game.
constexpr const char* kSoundChoice = "sound";

std::uint64_t wall_clock() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// To the page's output, where the tests compare it with a native replay's.
// No streams: the page links none (see demo_report.cpp).
void print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// Sound is off, and says why in one line on the browser's console.
void report_sound(const std::string& line) {
    std::fputs((line + "\n").c_str(), stderr);
}

// The form heard, with the page's speaker button to switch the sound as M
// does.
void hear(game::Form1& form) {
    static sound::GameAudio audio(drivers::web::page_openal, form, report_sound, kSoundChoice,
                                  false);
    audio.on_mute_change = WebDriver::show_sound;
    WebDriver::offer_sound_switch([] { audio.toggle_mute(); });
    WebDriver::show_sound(audio.muted());
}

// A game's sound starts once the page has shown its first picture, which
// need not wait for the browser's audio and every sound made: no key can
// have asked for a sound by then.
void hear_once_shown(game::Form1& form) {
    WebDriver::when_shown([&form] { hear(form); });
}

// A shape missing from the working directory is read from the shipped
// copy, as the installed desktop game does.
void read_missing_files_from_shipped_ones(platform::Form& form) {
    form.file_source = [](const std::string& name, std::uintmax_t limit) {
        return platform::read_text_file_or_fallback(name, limit, drivers::web::kShippedFolder);
    };
}

// Why a shape file of `length` bytes holding `text` would not be drawn
// whole: the outline loader's own words for a file too long, read by a form
// that only listens, and the parser's for the first bad record. Without the
// text, only a file too long has a problem yet.
std::string shape_problem(const std::string& name, std::uintmax_t length,
                          const std::optional<std::string>& text) {
    platform::Form form({});
    form.file_source = [length, &text](const std::string&, std::uintmax_t limit) {
        platform::TextFileRead file{.opened = true, .length = length};
        if (length < limit && text) {
            file.text = *text;
        }
        return file;
    };
    std::string problem;
    form.show_message = [&problem](const std::string&, const std::string& message) {
        if (problem.empty()) {
            problem = message;
        }
    };
    const std::optional<std::string> read = game::read_outline_file(form, name);
    if (!read || !text) {
        return problem;
    }
    const game::OutlineParse parse = game::parse_outline(*read);
    if (!parse.problem.empty()) {
        return parse.problem;
    }
    return parse.records.empty() ? "it holds no outline" : "";
}

// Play runs from the name confirmed until "GAME OVER" shows, in the options
// menu too; the score file is written by then.
GamePhase phase_of(game::Form1& form) {
    if (form.start_screen().Game_over.Visible) {
        return GamePhase::Over;
    }
    return form.Update_craft_timer().enabled() ? GamePhase::Playing : GamePhase::Waiting;
}

WebDriver& driver() {
    static WebDriver page_driver;
    return page_driver;
}

void play() {
    static game::Form1 form(wall_clock(), wall_clock);
    read_missing_files_from_shipped_ones(form);
    hear_once_shown(form);
    driver().run(
        form, [] { return phase_of(form); }, [] { WebDriver::end("The game has ended."); });
}

// Plays as usual and writes the demo as the game goes; the game's summary
// goes to the page's output when it ends, for comparison with a replay.
void record(const std::string& name) {
    const std::uint64_t seed = wall_clock();
    // Named to the page before its first line: the page keeps it in storage
    // every second, rather than line by line.
    static std::optional<journal::DemoRecorder> recorder;
    WebDriver::keep_recording(name, [] { return recorder->closing_line(); });
    recorder.emplace(name, seed);
    if (!recorder->problem().empty()) {
        WebDriver::show_message(recorder->problem());
        WebDriver::end("The demo could not be recorded.");
        return;
    }
    static game::Form1 form(seed, recorder->recording(wall_clock));
    read_missing_files_from_shipped_ones(form);
    recorder->attach(form);
    hear_once_shown(form);
    driver().run(
        form, [] { return phase_of(form); },
        [] {
            recorder->finish();
            print(game_summary(form));
            WebDriver::end(recorder->problem().empty() ? "The game has ended; its demo is kept."
                                                       : recorder->problem());
        });
}

void replay(const std::string& name) {
    static ReplaySession session(drivers::web::kPickedFolder + name);
    static const std::string picked = name;
    if (!session.error().empty()) {
        drivers::web::forget_picked_demo(picked);
        WebDriver::show_message(session.error());
        WebDriver::end("The demo could not be replayed.");
        return;
    }
    // The demo plays from its first frame, and is heard from it.
    hear(session.form());
    driver().play(session.form(), session.player(), [] {
        const std::string verdict = replay_verdict(session.player());
        drivers::web::forget_picked_demo(picked);
        print(game_summary(session.form()) + verdict + "playback finished\n");
        WebDriver::show_status("Replay finished: " + verdict.substr(verdict.find('\n') + 1));
    });
}

} // namespace

int main() {
    const std::string storage_problem = drivers::web::open_working_directory();
    drivers::web::check_shapes_with(shape_problem);
    if (!storage_problem.empty()) {
        WebDriver::show_status(storage_problem);
    }
    if (const auto demo = drivers::web::page_parameter("replay")) {
        replay(*demo);
    } else if (const auto recording = drivers::web::page_parameter("record")) {
        record(recording->empty() ? drivers::web::claim_recording_name() : *recording);
    } else {
        play();
    }
    return 0;
}
