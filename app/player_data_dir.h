#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace app {

// Reads one environment variable; nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// The process's own environment.
std::optional<std::string> process_environment(const char* name);

// The home directory the password database gives the user running the
// program; empty when it names none.
std::string home_from_password_database();

// Where the player's own data directory lies: under $XDG_DATA_HOME when that
// is an absolute path (a relative one is ignored, as the XDG base directory
// rules say), else under ~/.local/share. The home directory is $HOME, or,
// where HOME is unset or empty, the one the password database names, so a
// session without HOME never plays at the top of the file system. Empty when
// no home directory can be found.
std::filesystem::path player_data_dir(const Environment& environment);

// Where the player's own settings lie, by the same rules: under
// $XDG_CONFIG_HOME, else under ~/.config.
std::filesystem::path player_config_dir(const Environment& environment);

// Makes `data_dir` the working directory, so that the game finds its shapes
// and keeps its scores there wherever it was started from. The directory is
// created on the first start, and every shipped outline file missing there
// is copied in from `shipped_data_dir`; a file the player already has,
// edited or not, is left as it is.
// Returns what went wrong, naming the path and the reason, or an empty text.
[[nodiscard]] std::string play_in_player_data_dir(const std::filesystem::path& shipped_data_dir,
                                                  const std::filesystem::path& data_dir);

} // namespace app
