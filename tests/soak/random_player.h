#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "drivers/headless/headless_driver.h"
#include "game/form1.h"

namespace soak {

// A window's client area in twips.
struct ClientSize {
    float width;
    float height;
};

// A player who does anything a player can: types any bytes as a name, holds
// and releases the game's keys in any order, opens the options menu and
// clicks whatever it shows, and resizes the window, down to sizes no one can
// play in. Seeded, so a run can be replayed.
class RandomPlayer {
public:
    explicit RandomPlayer(std::uint64_t seed);

    // Virtual time until the player's next move: mostly a moment, now and
    // then a few seconds, rarely minutes or, after walking away, hours.
    platform::Microseconds wait();

    // Makes one move on what the window shows now and says what it was.
    std::string act(game::Form1& form, drivers::headless::HeadlessDriver& driver);

    // Lets go of every key, as when a new game starts.
    void release_all_keys() { held_keys_.clear(); }

    // Size of a newly opened window: usually the designed one.
    ClientSize opening_size();

    // A seed for a new game's random numbers.
    std::uint64_t game_seed() { return random_(); }

    // How long to stay on the game-over screen before the next game.
    platform::Microseconds linger_after_game_over();

private:
    bool chance(double probability);
    int between(int low, int high);
    ClientSize any_size();

    std::string type_name(game::Form1& form, drivers::headless::HeadlessDriver& driver);
    std::string use_menus(game::Form1& form, drivers::headless::HeadlessDriver& driver);
    std::string use_keys(drivers::headless::HeadlessDriver& driver);
    std::string walk_away(game::Form1& form, drivers::headless::HeadlessDriver& driver);
    std::string resize(drivers::headless::HeadlessDriver& driver);

    std::mt19937_64 random_;
    std::vector<int> held_keys_;
    // The next wait is hours long.
    bool away_ = false;
};

} // namespace soak
