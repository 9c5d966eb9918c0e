#include <QMessageBox>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "app/command_line.h"
#include "app/demo_exit_status.h"
#include "app/demo_report.h"
#include "app/desktop_identity.h"
#include "app/player_data_dir.h"
#include "app/replay_session.h"
#include "drivers/qt/qt_driver.h"
#include "drivers/qt/timing_reports.h"
#include "game/form1.h"
#include "journal/demo_recorder.h"
#include "journal/recording_name.h"
#include "sound/game_audio.h"
#include "sound/system_openal.h"

namespace {

// Reports go out through stdio: a stream's static set-up would page in the
// standard library's locale machinery at every launch, for a few lines
// printed only when a demo ends.
void print(std::FILE* to, const std::string& text) {
    std::fputs(text.c_str(), to);
}

std::uint64_t wall_clock() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// Where the install put the shipped shapes, beside the program, so that an
// unpacked tree works wherever it lands.
std::string shipped_data_dir() {
    return QCoreApplication::applicationDirPath().toStdString() + "/" VOIDRIFT_SHIPPED_DATA;
}

// A shape missing from the working directory is read from the shipped
// copy, so that the installed game plays wherever a terminal starts it.
void read_missing_files_from_shipped_ones(platform::Form& form) {
    form.file_source = [shipped = shipped_data_dir()](const std::string& name,
                                                      std::uintmax_t limit) {
        return platform::read_text_file_or_fallback(name, limit, shipped);
    };
}

// Sound is off, and says why in one line.
void report_sound(const std::string& line) {
    print(stderr, line + '\n');
}

// The game's sound, with the player's choice to mute it kept among their
// settings, and the device's start in the timing log for the benchmarks.
struct SoundSettings {
    bool start_muted = false;
    std::string mute_file;
    std::function<void(const std::string&)> timing_log;
};

int play(drivers::qt::QtDriver& driver, const SoundSettings& settings) {
    game::Form1 form(wall_clock(), wall_clock);
    read_missing_files_from_shipped_ones(form);
    sound::GameAudio audio(sound::system_openal, form, report_sound, settings.mute_file,
                           settings.start_muted, settings.timing_log);
    return driver.run(form);
}

// Where a recording into a folder goes: a new name there, from the local
// date and time it starts.
std::string new_recording_path(const std::string& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return journal::new_recording_path(folder, local);
}

// Plays as usual and writes the demo as the game goes; the game's summary
// goes to the standard output when it ends, for comparison with a replay,
// and names the demo when the game chose its name.
int record(drivers::qt::QtDriver& driver, const app::LaunchOptions& options,
           const SoundSettings& settings) {
    const std::string path =
        options.record_into_folder ? new_recording_path(options.record) : options.record;
    const std::uint64_t seed = wall_clock();
    journal::DemoRecorder recorder(path, seed);
    if (!recorder.problem().empty()) {
        print(stderr, recorder.problem() + '\n');
        return kBadDemo;
    }
    game::Form1 form(seed, recorder.recording(wall_clock));
    read_missing_files_from_shipped_ones(form);
    recorder.attach(form);
    sound::GameAudio audio(sound::system_openal, form, report_sound, settings.mute_file,
                           settings.start_muted, settings.timing_log);
    const int status = driver.run(form);
    recorder.finish();
    print(stdout, game_summary(form) + (options.record_into_folder ? "demo: " + path + "\n" : ""));
    if (!recorder.problem().empty()) {
        print(stderr, recorder.problem() + '\n');
        return kBadDemo;
    }
    return status;
}

int replay(drivers::qt::QtDriver& driver, const std::string& path, const SoundSettings& settings) {
    ReplaySession session(path);
    if (!session.error().empty()) {
        print(stderr, session.error() + '\n');
        QMessageBox::critical(nullptr, QStringLiteral("Voidrift II - ") + replay_outcome(kBadDemo),
                              QString::fromStdString(session.error()));
        return kBadDemo;
    }
    game::Form1& form = session.form();
    journal::DemoPlayer& player = session.player();
    sound::GameAudio audio(sound::system_openal, form, report_sound, settings.mute_file,
                           settings.start_muted, settings.timing_log);
    return driver.play(form, player, [&] {
        const std::string verdict = replay_verdict(player);
        const int status = replay_status(player);
        print(stdout, game_summary(form));
        std::fflush(stdout);
        print(status == kBadDemo ? stderr : stdout, verdict);
        print(stdout, "playback finished\n");
        std::fflush(nullptr);
        return drivers::qt::QtDriver::PlaybackVerdict{
            .outcome = replay_outcome(status), .text = verdict, .status = status};
    });
}

// A game a signal ended ends the program by that signal, once the demo is
// finished and the summary printed, so whoever sent it sees it obeyed.
int exit_status(const drivers::qt::QtDriver& driver, int status) {
    const int signal = driver.ending_signal();
    if (signal == 0) {
        return status;
    }
    std::fflush(nullptr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return 128 + signal;
}

} // namespace

int main(int argc, char** argv) {
    const app::LaunchOptions options = app::read_command_line(argc, argv);
    drivers::qt::QtDriver driver(argc, argv);
    app::present_as_desktop_application();
    if (options.play_in_data_dir) {
        const std::string problem = app::play_in_player_data_dir(
            shipped_data_dir(), app::player_data_dir(app::process_environment));
        if (!problem.empty()) {
            print(stderr, problem + '\n');
            QMessageBox::critical(nullptr, QStringLiteral("Voidrift II"),
                                  QString::fromStdString(problem));
            return 1;
        }
    }
    const std::filesystem::path config_dir = app::player_config_dir(app::process_environment);
    const SoundSettings sound_settings{
        .start_muted = options.mute,
        .mute_file = config_dir.empty() ? "" : (config_dir / "sound").string(),
        .timing_log = drivers::qt::timing_log_writer()};
    if (!options.record.empty()) {
        return exit_status(driver, record(driver, options, sound_settings));
    }
    if (!options.replay.empty()) {
        return exit_status(driver, replay(driver, options.replay, sound_settings));
    }
    return exit_status(driver, play(driver, sound_settings));
}
