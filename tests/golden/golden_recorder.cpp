// Records the scripted golden demos: a player follows a fixed course on the
// headless driver's virtual clock, so one build records the same demo byte
// for byte every time. A course must go through what its demo is there to
// pin (rocks shot, debris scoring, jumps...); with the game's rules changed
// it may no longer do so with its first seed, so the seeds are tried in turn
// and the first whose game covers the course is kept.
//
// Usage: golden_recorder COURSE DEMO    (golden_recorder --list names them)

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "drivers/headless/headless_driver.h"
#include "game/form1.h"
#include "journal/demo_recorder.h"
#include "tests/golden/play_watch.h"
#include "tests/unit/test_game.h"

namespace {

using namespace platform::key;
using drivers::headless::HeadlessDriver;

constexpr std::uint64_t kFirstSeed = 20261217;
constexpr int kSeedsToTry = 40;
// Long enough for any game in a window too small to miss the craft.
constexpr int kGameOverLimitMs = 120'000;
// The charge of a jump builds up in 25 s.
constexpr int kChargeOfAJumpMs = 25'500;
// The marker blinks 41 times after a jump, which takes 21.5 s.
constexpr std::uint64_t kBlinksOfAJump = 41;

constexpr float twips(int pixels) {
    return static_cast<float>(pixels * platform::Form::kTwipsPerPixel);
}

// The points and lives readouts, with a pixel around them: a stroke or a
// dot there would make a digit unreadable on screen.
struct TwipRect {
    float left;
    float top;
    float right;
    float bottom;
};
constexpr TwipRect kReadouts{1305, 465, 2415, 1095};

bool inside(float x, float y, const TwipRect& rect) {
    return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

// Whether a line crosses the rectangle: the part of the line (as a fraction
// from its first end) within each pair of sides, clipped in turn.
bool crosses(const platform::Line& line, const TwipRect& rect) {
    const float dx = line.X2 - line.X1;
    const float dy = line.Y2 - line.Y1;
    float enter = 0;
    float leave = 1;
    const float towards[] = {-dx, dx, -dy, dy};
    const float room[] = {line.X1 - rect.left, rect.right - line.X1, line.Y1 - rect.top,
                          rect.bottom - line.Y1};
    for (int side = 0; side < 4; ++side) {
        if (towards[side] == 0) {
            if (room[side] < 0) {
                return false;
            }
            continue;
        }
        const float at = room[side] / towards[side];
        if (towards[side] < 0) {
            enter = std::max(enter, at);
        } else {
            leave = std::min(leave, at);
        }
    }
    return enter <= leave;
}

// Whether the picture leaves the readouts clear of rock outlines and dots,
// so that a player (or a test reading the screen) can read them.
bool readouts_clear(game::Form1& form) {
    for (const platform::Line& line : form.Vertex().lines()) {
        if (line.Visible && crosses(line, kReadouts)) {
            return false;
        }
    }
    for (const world::Particle& particle : form.world().particles) {
        if (particle.active != world::kFalse && inside(particle.x, particle.y, kReadouts)) {
            return false;
        }
    }
    return true;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// One game, recorded into a demo while a course plays it in steps of one
// millisecond of virtual time, watched after each.
class RecordedPlay {
public:
    RecordedPlay(const std::string& demo_path, std::uint64_t seed, platform::WakePolicy wake_policy,
                 float client_width, float client_height)
        : recorder_(demo_path, seed),
          form_(seed, recorder_.recording([this] {
              return static_cast<std::uint64_t>(form_.scheduler().now_us());
          })),
          driver_(form_, wake_policy),
          watch_(form_) {
        if (!recorder_.problem().empty()) {
            throw std::runtime_error(recorder_.problem());
        }
        directory_.write("ship.txt", read_file(VOIDRIFT_DATA_DIR "/ship.txt"));
        directory_.write("asteroid.txt", read_file(VOIDRIFT_DATA_DIR "/asteroid.txt"));
        recorder_.attach(form_);
        driver_.start(client_width, client_height);
    }

    game::Form1& form() { return form_; }
    HeadlessDriver& driver() { return driver_; }
    const golden::PlayCount& count() const { return watch_.count(); }
    bool game_over() const { return form_.world().game_over != world::kFalse; }

    void run_ms(int milliseconds) {
        for (int ms = 0; ms < milliseconds; ++ms) {
            driver_.advance_ms(1);
            watch_.step();
        }
    }

    // Runs until `done` holds or `limit_ms` have passed; says whether it held.
    bool run_until(const std::function<bool()>& done, int limit_ms) {
        for (int ms = 0; ms < limit_ms && !done(); ++ms) {
            run_ms(1);
        }
        return done();
    }

    void start_playing(const std::string& name) {
        run_ms(600);
        driver_.type_text(form_.start_screen().Name_box, name);
        driver_.click(form_.start_screen().Command5);
    }

    // Turns and thrusts both ways in a repeating pattern for `milliseconds`,
    // or until the game is over.
    void fly(int milliseconds) {
        struct Move {
            int key;
            int hold_ms;
            int coast_ms;
        };
        static constexpr Move kPattern[] = {
            {kLeft, 450, 150}, {kUp, 300, 250}, {kRight, 300, 100}, {kDown, 250, 200}};
        for (int flown = 0; flown < milliseconds && !game_over();) {
            for (const Move& move : kPattern) {
                driver_.key_down(move.key);
                run_ms(move.hold_ms);
                driver_.key_up(move.key);
                run_ms(move.coast_ms);
                flown += move.hold_ms + move.coast_ms;
            }
        }
    }

    // Shrinks the window until the rocks have taken every life, then shows
    // the end of the game at `client_width` x `client_height`.
    void end_in_a_small_window(float client_width, float client_height) {
        driver_.resize(twips(100), twips(80));
        run_until([this] { return game_over(); }, kGameOverLimitMs);
        run_ms(500);
        driver_.resize(client_width, client_height);
        run_ms(1000);
    }

    void finish() { recorder_.finish(); }

private:
    test::ScratchDirectory directory_;
    ::journal::DemoRecorder recorder_;
    game::Form1 form_;
    HeadlessDriver driver_;
    golden::PlayWatch watch_;
};

// What a course's game must have gone through; empty when it did.
using Shortfall = std::vector<std::string>;

void require(Shortfall& shortfall, bool met, const std::string& what) {
    if (!met) {
        shortfall.push_back(what);
    }
}

void require_game_over(Shortfall& shortfall, RecordedPlay& play) {
    require(shortfall, play.game_over(), "game over");
    require(shortfall, !play.form().game_stuff().saved_line().empty(), "a score line");
}

struct Course {
    const char* name;
    const char* what;
    platform::WakePolicy wake_policy;
    float client_width;
    float client_height;
    std::function<Shortfall(RecordedPlay&)> play;
};

// The whole game: firing all the while it flies, a roomy window while three
// jumps' charge builds up, the settings' slider after the first jump, and a
// small window to end it.
Shortfall play_full_game(RecordedPlay& play) {
    game::Form1& form = play.form();
    screens::OptionsMenu& options = form.options();
    play.start_playing("Golden");
    play.driver().resize(twips(1000), twips(760));
    play.driver().key_down(kSpace);
    for (int jump = 1; jump <= 3 && !play.game_over(); ++jump) {
        play.fly(kChargeOfAJumpMs);
        play.driver().press(kEnter);
        if (jump == 1 && !play.game_over()) {
            play.driver().press(kEscape);
            play.run_ms(300);
            play.driver().click(options.Command1);
            play.run_ms(300);
            play.driver().move_slider(options.Turn_sensitivity, 60);
            play.run_ms(300);
            play.driver().click(options.Command3);
            play.run_ms(300);
            play.driver().click(options.Command4);
        }
    }
    play.fly(3000);
    play.end_in_a_small_window(platform::Form::kDesignClientWidthTwips,
                               platform::Form::kDesignClientHeightTwips);

    const golden::PlayCount& count = play.count();
    Shortfall shortfall;
    require(shortfall, count.jumps >= 3, "three jumps");
    require(shortfall, form.hyperspace().Flash_hyper_indicator.ticks() >= kBlinksOfAJump,
            "the marker's blinks after a jump");
    require(shortfall, count.full_size_rocks_shot > 0, "a full-size rock shot");
    require(shortfall, count.small_rocks_shot > 0, "a small rock shot");
    require(shortfall, count.debris_hits > 0, "a rock hit by debris");
    require_game_over(shortfall, play);
    return shortfall;
}

// Every life lost in a small window, each loss then shown paused for two
// seconds on the design size, and the game's end left on screen with the readouts
// clear: the course the real window's tests replay to watch the readout count
// down.
Shortfall play_lives_lost(RecordedPlay& play) {
    play.start_playing("Lives");
    for (int round = 0; round < 8 && !play.game_over(); ++round) {
        const int lives_lost = play.count().lives_lost;
        // The last life goes in a roomier window, where the rocks can leave
        // the readouts clear when they stop.
        const bool last_life = play.form().world().lives == 0;
        play.driver().resize(twips(last_life ? 320 : 160), twips(last_life ? 240 : 120));
        play.run_until([&] { return play.count().lives_lost > lives_lost || play.game_over(); },
                       kGameOverLimitMs);
        play.driver().resize(platform::Form::kDesignClientWidthTwips,
                             platform::Form::kDesignClientHeightTwips);
        if (!play.game_over()) {
            play.driver().press(kEscape);
            play.run_ms(2000);
            play.driver().press(kEscape);
        }
    }
    play.run_ms(1500);

    Shortfall shortfall;
    require(shortfall, play.count().lives_lost == 4, "four lives lost one at a time");
    require(shortfall, readouts_clear(play.form()), "the readouts clear of rocks at the end");
    require_game_over(shortfall, play);
    return shortfall;
}

// A game in the largest window the 16-bit play field allows, with the clock
// waking as the real window's does.
Shortfall play_large_window(RecordedPlay& play) {
    play.start_playing("Wide");
    play.driver().key_down(kSpace);
    play.fly(kChargeOfAJumpMs);
    play.driver().press(kEnter);
    play.fly(5000);
    play.end_in_a_small_window(twips(2100), twips(1600));

    Shortfall shortfall;
    require(shortfall, play.count().jumps >= 1, "a jump");
    require(shortfall, play.count().full_size_rocks_shot > 0, "a full-size rock shot");
    require_game_over(shortfall, play);
    return shortfall;
}

const std::vector<Course>& courses() {
    static const std::vector<Course> all = {
        {"full_game", "a whole game: shots, debris, jumps, the settings, resizes",
         platform::WakePolicy::every_due_instant, platform::Form::kDesignClientWidthTwips,
         platform::Form::kDesignClientHeightTwips, play_full_game},
        {"lives_lost", "every life lost in turn, each loss shown paused",
         platform::WakePolicy::every_due_instant, platform::Form::kDesignClientWidthTwips,
         platform::Form::kDesignClientHeightTwips, play_lives_lost},
        {"large_window", "a game in a 2100 x 1600 window, waking like the real clock",
         platform::WakePolicy::like_real_clock, twips(2100), twips(1600), play_large_window},
    };
    return all;
}

std::string joined(const Shortfall& shortfall) {
    std::string text;
    for (const std::string& what : shortfall) {
        text += (text.empty() ? "" : ", ") + what;
    }
    return text;
}

// Records `course` into `demo_path` with the first seed whose game covers it.
int record(const Course& course, const std::string& demo_path) {
    for (std::uint64_t seed = kFirstSeed; seed < kFirstSeed + kSeedsToTry; ++seed) {
        Shortfall shortfall;
        {
            RecordedPlay play(demo_path, seed, course.wake_policy, course.client_width,
                              course.client_height);
            shortfall = course.play(play);
            play.finish();
        }
        if (shortfall.empty()) {
            std::cout << course.name << ": seed " << seed << '\n';
            return 0;
        }
        std::cerr << course.name << ": seed " << seed << " missed " << joined(shortfall)
                  << "; trying the next\n";
    }
    std::cerr << course.name << ": no seed of " << kSeedsToTry << " covers the course\n";
    std::filesystem::remove(demo_path);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const Course& course : courses()) {
            std::cout << course.name << '\t' << course.what << '\n';
        }
        return 0;
    }
    if (argc != 3) {
        std::cerr << "usage: golden_recorder COURSE DEMO\n       golden_recorder --list\n";
        return 2;
    }
    for (const Course& course : courses()) {
        if (course.name == std::string(argv[1])) {
            try {
                // The game plays in a scratch directory of its own.
                return record(course, std::filesystem::absolute(argv[2]).string());
            } catch (const std::exception& problem) {
                std::cerr << course.name << ": " << problem.what() << '\n';
                return 1;
            }
        }
    }
    std::cerr << "no course " << argv[1] << " (golden_recorder --list names them)\n";
    return 2;
}
