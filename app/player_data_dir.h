#pragma once

#include <QString>

namespace app {

// Makes the player's own data directory the working directory, so that the
// game finds its shapes and keeps its scores there wherever it was started
// from. The directory is created on the first start, and every shipped
// outline file missing there is copied in from `shipped_data_dir`; a file the
// player already has, edited or not, is left as it is.
// Returns what went wrong, naming the path and the reason, or an empty text.
[[nodiscard]] QString play_in_player_data_dir(const QString& shipped_data_dir);

} // namespace app
