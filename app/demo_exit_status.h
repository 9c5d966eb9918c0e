#pragma once

// Exit statuses of a replay, and of a recording that could not be written.
inline constexpr int kReplayedExactly = 0;
inline constexpr int kWentApart = 1;
inline constexpr int kBadDemo = 2;
inline constexpr int kCutOff = 3;
