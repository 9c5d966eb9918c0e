// Plays the game for hours of virtual time with a seeded random player on the
// headless driver, game after game, and checks the world after every move
// and every frame tick. Usage: soak HOURS SEED
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "drivers/headless/headless_driver.h"
#include "game/form1.h"
#include "tests/soak/random_player.h"
#include "tests/soak/world_watch.h"
#include "tests/unit/test_game.h"

namespace {

using platform::Microseconds;
constexpr Microseconds kMicrosecondsPerHour = 3'600'000'000;

// Binary mode keeps the line ends as they are on disk. An empty file gives an empty string; one
// that cannot be opened throws, which main reports as a failed run.
std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

struct Outlines {
    std::string ship;
    std::string rock;
};

// Half the games wake as the real window's clock does, the other half at
// every due instant, so one run plays the game on both clocks.
platform::WakePolicy wake_policy_for(std::uint64_t game_seed) {
    return game_seed % 2 == 0 ? platform::WakePolicy::every_due_instant
                              : platform::WakePolicy::like_real_clock;
}

// One run of the program: a new window in a new working directory with the
// shipped outline files.
class SoakGame {
public:
    SoakGame(const Outlines& outlines, std::uint64_t seed, soak::ClientSize size)
        : form(seed, nullptr), driver(form, wake_policy_for(seed)) {
        // Both outlines are in the scratch directory before the window starts.
        directory.write("ship.txt", outlines.ship);
        directory.write("asteroid.txt", outlines.rock);
        platform::Scheduler& scheduler = form.scheduler();
        // Gives the world a generator whose clock is the scheduler's virtual time, so a replay
        // does not depend on the real time of day. The lambda refers to the scheduler of the same
        // form.
        form.world().random = maths::Random(
            seed, [&scheduler] { return static_cast<std::uint64_t>(scheduler.now_us()); });
        driver.start(size.width, size.height);
        // Made after start, so the watch copies its first bounds from a window that already has
        // its opening size.
        watch = std::make_unique<soak::WorldWatch>(form);
    }

    // The game-over tick has run: nothing will move in this game again.
    bool ended() {
        // game_over alone is not enough: the collision sets it before the tick that stops the
        // timer.
        return form.world().game_over != world::kFalse && !form.Update_craft_timer().enabled();
    }

    // Members are built in this order and destroyed in reverse: the directory is there before the
    // form and outlasts it, and the driver and the watch go before the form they refer to.
    test::ScratchDirectory directory;
    game::Form1 form;
    drivers::headless::HeadlessDriver driver;
    std::unique_ptr<soak::WorldWatch> watch;
};

// games and moves are counted as they happen and the largest table at every check, but frame ticks
// and best score are added only when a game is finished.
struct Totals {
    long long games = 0;
    long long moves = 0;
    long long frame_ticks = 0;
    int largest_particle_table = 0;
    int best_score = 0;
};

// Drops fractions of a second: 3,725,000,000 us is 3725 s, shown as "1h 2m 5s".
std::string clock_text(Microseconds time) {
    const long long seconds = time / 1'000'000;
    std::ostringstream text;
    text << seconds / 3600 << "h " << seconds / 60 % 60 << "m " << seconds % 60 << "s";
    return text.str();
}

// Plays one game after another with a single player. Moves, waits, opening sizes and game seeds
// all come from that player's one random stream, so an extra draw anywhere changes everything
// after it.
class SoakRun {
public:
    SoakRun(Outlines outlines, std::uint64_t seed) : outlines_(std::move(outlines)), player_(seed) {
        new_game();
    }

    // Plays until `duration` of virtual time has passed; returns the first
    // broken rule, or empty text.
    std::string play(Microseconds duration) {
        // Kept outside the try block so the handler can still name it. If act itself throws, this
        // is the move before the failing one.
        std::string last_move = "the start";
        try {
            return play_from(duration, last_move);
        } catch (const std::exception& error) {
            return failure(last_move, std::string("exception: ") + error.what());
        }
    }

    const Totals& totals() const { return totals_; }

private:
    std::string play_from(Microseconds duration, std::string& last_move) {
        // Negative means no wait on a game-over screen has begun. Otherwise it is a time on the
        // current game's clock, not on elapsed_.
        Microseconds linger_until = -1;
        while (elapsed_ < duration) {
            // Reaching the duration cuts a long wait short, though the last slice may run a little
            // past it. One more move is still made and checked before the outer loop ends.
            for (Microseconds wait = player_.wait(); wait > 0 && elapsed_ < duration;) {
                // One frame period at a time, so every frame tick is checked.
                const Microseconds slice = std::min(wait, platform::kShortestPeriodUs);
                game_->driver.advance_us(slice);
                wait -= slice;
                elapsed_ += slice;
                if (std::string problem = verify(); !problem.empty()) {
                    return failure("time passed after " + last_move, problem);
                }
            }
            // Exit was clicked in an earlier move, so this game must take no further moves.
            if (game_->form.unloaded()) {
                new_game();
                last_move = "a new game after Exit";
                continue;
            }
            if (game_->ended()) {
                const Microseconds now = game_->driver.now_us();
                // The first pass after the end only sets the deadline, and the player goes on
                // acting on the game-over screen. Later passes compare after a wait, so the stay
                // can outlast the deadline.
                if (linger_until < 0) {
                    linger_until = now + player_.linger_after_game_over();
                } else if (now >= linger_until) {
                    linger_until = -1;
                    new_game();
                    last_move = "a new game after game over";
                    continue;
                }
            }
            last_move = player_.act(game_->form, game_->driver);
            ++totals_.moves;
            if (std::string problem = verify(); !problem.empty()) {
                return failure(last_move, problem);
            }
        }
        // The last game has no successor to add its figures, so it is done here. A failed run
        // skips this, and main prints no totals then.
        finish_game();
        return {};
    }

    std::string verify() {
        const game::Form1& form = game_->form;
        // particle_count is the highest index, so the table has one slot more. Recorded before the
        // checks, so a failing state counts too.
        totals_.largest_particle_table =
            std::max<int>(totals_.largest_particle_table, form.world().particle_count + 1);
        // Any message box counts as a failure.
        if (!game_->driver.messages().empty()) {
            return "message box: " + game_->driver.messages().front();
        }
        return game_->watch->check();
    }

    std::string failure(const std::string& move, const std::string& problem) const {
        return "after " + move + ", at " + clock_text(elapsed_) + " of virtual time (game " +
               std::to_string(totals_.games) + ", " + clock_text(game_->driver.now_us()) +
               " into it): " + problem;
    }

    // Must run once per game, as frame ticks are added up. The constructor's new_game comes here
    // with no game yet, hence the test.
    void finish_game() {
        if (game_) {
            totals_.frame_ticks += game_->watch->frame_ticks();
            totals_.best_score = std::max<int>(totals_.best_score, game_->form.world().points);
        }
    }

    void new_game() {
        finish_game();
        // The old game's directory goes first: each one returns to the
        // directory it was created in.
        game_.reset();
        // The new driver has seen no keys. Without this the player would take its first press of a
        // key held in the old game for a repeat.
        player_.release_all_keys();
        // Drawn in its own statement, because C++ does not fix the order in which arguments are
        // evaluated and the two draws share one random stream.
        const std::uint64_t seed = player_.game_seed();
        game_ = std::make_unique<SoakGame>(outlines_, seed, player_.opening_size());
        ++totals_.games;
    }

    Outlines outlines_;
    soak::RandomPlayer player_;
    std::unique_ptr<SoakGame> game_;
    Microseconds elapsed_ = 0;
    Totals totals_;
};

} // namespace

// Returns 0 when every check held, 1 for a broken rule or an exception from the run, and 2 for a
// wrong number of arguments.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " HOURS SEED\n"
                  << "  plays HOURS of virtual time (fractions allowed) with a random player "
                     "seeded with SEED\n";
        return 2;
    }
    const double hours = std::stod(argv[1]);
    const std::uint64_t seed = std::stoull(argv[2]);
    // "0.5" hours becomes 1,800,000,000 us.
    const auto duration = static_cast<Microseconds>(hours * kMicrosecondsPerHour);

    const auto wall_start = std::chrono::steady_clock::now();
    std::string problem;
    Totals totals;
    // play turns its own exceptions into text; this block is for reading the files and for the
    // first game, which the constructor opens.
    try {
        SoakRun run({read_file(VOIDRIFT_DATA_DIR "/ship.txt"),
                     read_file(VOIDRIFT_DATA_DIR "/asteroid.txt")},
                    seed);
        problem = run.play(duration);
        // Copied out because run ends with this block.
        totals = run.totals();
    } catch (const std::exception& error) {
        problem = std::string("exception: ") + error.what();
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall_start;

    if (!problem.empty()) {
        // Repeats the hours as they were typed, so the line can be run again unchanged.
        std::cerr << "soak FAILED " << problem << "\n  replay: " << argv[0] << ' ' << argv[1] << ' '
                  << seed << '\n';
        return 1;
    }
    std::cout << "soak: " << hours << " virtual hours with seed " << seed << ": " << totals.games
              << " games, " << totals.moves << " moves, " << totals.frame_ticks
              << " frame ticks, largest particle table " << totals.largest_particle_table
              << " slots, best score " << totals.best_score << ", " << wall.count()
              << " s of wall-clock time\n";
    return 0;
}
