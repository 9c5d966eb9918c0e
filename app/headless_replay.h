#pragma once

#include <ostream>
#include <string>

#include "app/demo_exit_status.h"

// Replays the demo in `path` with no window, as fast as the machine allows.
// Writes the game's summary and the verdict to `out`, a bad demo's message
// to `errors`, and returns one of the demo exit statuses. The player's score
// file is never touched.
int replay_headless(const std::string& path, std::ostream& out, std::ostream& errors);
