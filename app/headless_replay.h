#pragma once

#include <ostream>
#include <string>

#include "app/demo_exit_status.h"

// What a replay with no window writes: the game's summary, or what the game
// would sound like (its sounds, then its cues frame by frame).
enum class ReplayReport { summary, cues };

// Replays the demo in `path` with no window, as fast as the machine allows.
// Writes the report, then the verdict, to `out`, a bad demo's message to
// `errors`, and returns one of the demo exit statuses. The player's score
// file is never touched.
int replay_headless(const std::string& path, std::ostream& out, std::ostream& errors,
                    ReplayReport report = ReplayReport::summary);
