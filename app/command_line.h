#pragma once

#include <QCoreApplication>
#include <string>

namespace app {

// What the player asked for on the command line.
struct LaunchOptions {
    // Play in the player's own data directory instead of the working one.
    bool play_in_data_dir = false;
    // Record the game into this demo file; empty for none.
    std::string record;
    // Play this demo back in the window instead of playing; empty for none.
    std::string replay;
};

// Reads the command line of `application`. --help and --version print and
// end the program with status 0; an unknown option, or --record with
// --replay, prints a message and ends it with status 1.
LaunchOptions read_command_line(const QCoreApplication& application);

} // namespace app
