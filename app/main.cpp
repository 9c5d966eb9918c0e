#include <chrono>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>

#include "app/demo_report.h"
#include "game/form1.h"
#include "platform/journal/demo_recorder.h"
#include "platform/qt/qt_driver.h"

namespace {

struct Options {
    std::string record;
    std::string replay;
    std::string problem;
};

// Qt has taken its own options out of argv already.
Options parse_options(int argc, char** argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        const bool has_value = index + 1 < argc;
        if (std::strcmp(argv[index], "--record") == 0 && has_value) {
            options.record = argv[++index];
        } else if (std::strcmp(argv[index], "--replay") == 0 && has_value) {
            options.replay = argv[++index];
        } else {
            options.problem = std::string("unknown option or missing file: ") + argv[index];
        }
    }
    if (!options.record.empty() && !options.replay.empty()) {
        options.problem = "--record and --replay cannot go together";
    }
    return options;
}

std::uint64_t wall_clock() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

int play(platform::qt::QtDriver& driver) {
    game::Form1 form(wall_clock(), wall_clock);
    return driver.run(form);
}

int record(platform::qt::QtDriver& driver, const std::string& path) {
    const std::uint64_t seed = wall_clock();
    platform::journal::DemoRecorder recorder(path, seed);
    if (!recorder.problem().empty()) {
        std::cerr << recorder.problem() << '\n';
        return 2;
    }
    game::Form1 form(seed, recorder.recording(wall_clock));
    recorder.attach(form);
    const int status = driver.run(form);
    recorder.finish();
    std::cout << game_summary(form);
    if (!recorder.problem().empty()) {
        std::cerr << recorder.problem() << '\n';
        return 2;
    }
    return status;
}

int replay(platform::qt::QtDriver& driver, const std::string& path) {
    platform::journal::DemoRead read = platform::journal::read_demo(path);
    if (!read.error.empty()) {
        std::cerr << read.error << '\n';
        return 2;
    }
    platform::journal::DemoPlayer player(std::move(read.demo));
    game::Form1 form(player.seed(), player.clock());
    form.keep_scores_off_disk();
    return driver.play(form, player, [&] {
        std::cout << game_summary(form) << replay_verdict(player) << "playback finished"
                  << std::endl;
    });
}

} // namespace

int main(int argc, char** argv) {
    platform::qt::QtDriver driver(argc, argv);
    const Options options = parse_options(argc, argv);
    if (!options.problem.empty()) {
        std::cerr << "voidrift: " << options.problem
                  << "\nusage: voidrift [--record DEMO | --replay DEMO]\n";
        return 2;
    }
    if (!options.record.empty()) {
        return record(driver, options.record);
    }
    if (!options.replay.empty()) {
        return replay(driver, options.replay);
    }
    return play(driver);
}
