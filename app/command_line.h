#pragma once

#include <QCoreApplication>

namespace app {

// What the player asked for on the command line.
struct LaunchOptions {
    // Play in the player's own data directory instead of the working one.
    bool play_in_data_dir = false;
};

// Reads the command line of `application`. --help and --version print and
// end the program with status 0; an unknown option prints Qt's usual message
// and ends it with status 1.
LaunchOptions read_command_line(const QCoreApplication& application);

} // namespace app
