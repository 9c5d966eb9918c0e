#pragma once

#include <string>

namespace drivers::web {

// The folder in the browser's storage the game plays in.
inline constexpr const char* kWorkingDirectory = "/play";

// Makes the page's working directory the one kept in the browser's storage
// (IndexedDB), with the files a previous visit left there, and puts the
// shipped shapes from `shipped_folder` into it where the player has none of
// their own. Returns empty text, or why the browser keeps nothing: the game
// then plays in a directory that lasts as long as the page, and a file it
// writes gets the game's own message when it cannot be kept.
[[nodiscard]] std::string open_working_directory(const std::string& shipped_folder);

// Sends the working directory's files to the browser's storage.
void keep_working_directory();

} // namespace drivers::web
