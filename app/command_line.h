#pragma once

#include <string>

namespace app {

// What the player asked for on the command line.
struct LaunchOptions {
    // Play in the player's own data directory instead of the working one.
    bool play_in_data_dir = false;
    // Record the game into this demo file, or into a new file in this
    // folder; empty for none.
    std::string record;
    // `record` names a folder: an existing directory, or a path ending in
    // '/'. The demo takes a new name there, from the date and time.
    bool record_into_folder = false;
    // Play this demo back in the window instead of playing; empty for none.
    std::string replay;
    // Start with the sound muted, whatever was chosen last time.
    bool mute = false;
};

// Reads the command line. --help and --version print and end the program
// with status 0; an unknown option, an argument that is not an option, an
// empty demo name, or --record with --replay prints what is wrong and the
// usage line, and ends it with status 1. Call before the application exists: the command line is
// read before the window system is reached, so that --help and --version work where there is no
// display, as in a terminal over ssh.
LaunchOptions read_command_line(int& argc, char** argv);

} // namespace app
