#pragma once

#include <ostream>
#include <string>

// Exit statuses of a replay.
inline constexpr int kReplayedExactly = 0;
inline constexpr int kWentApart = 1;
inline constexpr int kBadDemo = 2;
inline constexpr int kCutOff = 3;

// Replays the demo in `path` with no window, as fast as the machine allows.
// Writes the game's summary and the verdict to `out`, a bad demo's message
// to `errors`, and returns one of the statuses above. The player's score
// file is never touched.
int replay_headless(const std::string& path, std::ostream& out, std::ostream& errors);
