#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace drivers::web {

// Where the page's build puts the shapes it ships; the game reads one from
// there where the working directory has none of the player's own.
inline constexpr const char* kShippedFolder = "/shipped";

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

// The page checks each shape file the player loads with `check` before it
// keeps it.
void check_shapes_with(ShapeCheck check);

} // namespace drivers::web
