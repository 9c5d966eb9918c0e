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

// `text` fit for a field of a file of lines, as a name box shows it: a tab
// or a line break (CR, LF, or CR LF as one) is one space, so that pasted
// words stay apart, and every other control character (C0, DEL and the C1
// controls written in UTF-8) is taken out, so that none can start a line
// of its own nor send a terminal commands when the file is shown. Every
// other byte is kept as it was.
std::string one_line_field(std::string_view text);

} // namespace platform
