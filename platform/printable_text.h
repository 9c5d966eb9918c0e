#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` fit to quote in a message on a terminal or in a message box:
// control characters (a carriage return that would send the cursor back
// over the message, an escape that would start a terminal command) are
// shown as \r, \n, \t or \xNN; everything else, UTF-8 included, is kept.
std::string printable(std::string_view text);

} // namespace platform
