#pragma once

#include <optional>
#include <string>

#include "game/form1.h"
#include "journal/demo_player.h"

// A demo opened for a replay and the game set up to replay it, as both the
// window and the window-less replay need them: seeded and clocked from the
// demo, and never writing the player's score file.
class ReplaySession {
public:
    explicit ReplaySession(const std::string& path, journal::DemoLimits limits = {});

    // Empty when the demo can be replayed; otherwise why not, and there is
    // no game to play.
    const std::string& error() const { return player_.error(); }
    journal::DemoPlayer& player() { return player_; }
    game::Form1& form() { return *form_; }

private:
    journal::DemoPlayer player_;
    std::optional<game::Form1> form_;
};
