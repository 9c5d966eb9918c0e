#pragma once

#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace platform {

// What saving a file whole left behind.
struct Replacement {
    // Empty when the file holds the new content; otherwise the system's
    // reason it does not.
    std::string error;
    // The file had to be written in place, as its folder takes no new file.
    bool in_place = false;
    // On an error: whether the file is still as it was before the save (or
    // still absent, when there was none).
    bool previous_kept = true;
};

// Makes `bytes` the whole content of `name`: written to a new file beside
// it, synced to the disk and renamed over it, so that a full disk or a
// failing write leaves the file as it was, never half written. `stream` is
// released first and, once the file is saved, left open on it. Where the
// folder takes no new file, the file is written in place instead.
[[nodiscard]] Replacement replace_file(const std::string& name, std::string_view bytes,
                                       TextStream& stream);

} // namespace platform
