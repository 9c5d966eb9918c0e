#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` fit to quote in a message on a terminal or in a message box:
// control characters (a carriage return that would send the cursor back
// over the message, an escape that would start a terminal command) are
// shown as \r, \n, \t, \xNN or, for the C1 controls U+0080 to U+009F,
// \uNNNN; everything else, the rest of UTF-8 included, is kept.
std::string printable(std::string_view text);

// `text` with every control character taken out (C0, DEL and the C1
// controls written in UTF-8), for text that goes into a file of lines and
// fields: a line break or tab typed into it could not then start a line or
// field of its own, nor an escape send a terminal commands when the file is
// shown. Every other byte is kept as it was.
std::string without_control_characters(std::string_view text);

} // namespace platform
