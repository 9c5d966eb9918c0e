#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/form.h"
#include "platform/text_file.h"
#include "world/records.h"

namespace game {

// Outline files may hold up to this many bytes less one.
inline constexpr std::uintmax_t kOutlineFileLimit = 32767;

// Reads an outline file whole from the current directory. A file of
// kOutlineFileLimit bytes or more is refused with the message the players
// know; a file that cannot be read is named in a message with the reason.
// Either box has the file's name in its title.
// Either way there is no text and start-up goes on.
std::optional<std::string> read_outline_file(platform::Form& form, const std::string& file_name);

// Reads and cuts an outline file as the start does: each fault gets its
// message box, and the outline keeps the records before it. A file that
// loads without a box draws whole.
std::vector<world::Outline_segment> load_outline(platform::Form& form,
                                                 const std::string& file_name);

struct OutlineParse {
    // The records in file order, up to the first bad one.
    std::vector<world::Outline_segment> records;
    // Empty when every record was good; otherwise what was wrong.
    std::string problem;
};

// Cuts outline text into records "angle1,radius1,angle2,radius2:". Blanks,
// tabs and line breaks around numbers and records are skipped; numbers after
// the fourth are ignored. Stops at the first record that is not at least four
// whole numbers in -32768..32767, or at text left after the last ":".
[[nodiscard]] OutlineParse parse_outline(std::string_view text);

} // namespace game
