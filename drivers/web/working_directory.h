#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace drivers::web {

// Where the page's build puts the shapes it ships; the game reads one from
// there where the working directory has none of the player's own.
inline constexpr const char* kShippedFolder = "/shipped";

// Where the page puts the demo a player picked to replay, by its name: the
// browser's File of it, read as the replay goes (page_file_system.js).
inline constexpr const char* kPickedFolder = "/picked/";

// Makes the page's working directory the current one: the folder kept in
// the browser's storage, with the files a previous visit left there, which
// the page read before the game started. Returns empty text, or why the
// browser keeps nothing: the game then plays in a folder that lasts as long
// as the page, and a file it writes gets the game's own message when it
// cannot be kept.
[[nodiscard]] std::string open_working_directory();

// Why the game would not draw a shape file `name` of `length` bytes whole,
// in its own words; empty when it would. Without the `text`, only what the
// length alone decides: a file too long is refused before it is read.
using ShapeCheck = std::function<std::string(const std::string& name, std::uintmax_t length,
                                             const std::optional<std::string>& text)>;

// The name a new recording takes in the working directory, from the local
// date and time (journal::recording_name), claimed in the browser's storage
// so that no other tab, and no later visit, takes it too.
[[nodiscard]] std::string claim_recording_name();

// The picked demo `name` is replayed: the page keeps it no more.
void forget_picked_demo(const std::string& name);

// The page checks each shape file the player loads with `check` before it
// keeps it.
void check_shapes_with(ShapeCheck check);

} // namespace drivers::web
