#pragma once

#include <string>

#include "game/form1.h"
#include "journal/demo_player.h"

// How a game stands, one "name: value" line each: points, lives (as the
// readout shows them), frames
// played, the world's checksum and the line the score file holds (or would
// hold, in a replay; none when the recording's last save failed). A recording prints it at the end
// and a replay prints it again, so the two can be compared line by line.
std::string game_summary(game::Form1& form);

// How a replay went: the checks that matched, then where it went apart or
// where the demo was cut off, or that it replayed exactly.
std::string replay_verdict(const journal::DemoPlayer& player);

// The status a replay ends with, on screen or not (see demo_exit_status.h).
int replay_status(const journal::DemoPlayer& player);

// A few words for how a replay that ended with `status` went, for the title
// of the box an on-screen replay shows its verdict in.
const char* replay_outcome(int status);
