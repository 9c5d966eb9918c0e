#pragma once

#include <string>

namespace platform {

// Makes the folder `path` and each folder above it that is missing, as
// std::filesystem::create_directories does: empty when the folder is there
// at the end, otherwise the system's reason ("Not a directory" where a
// file stands in the way). Without std::filesystem, whose path parsing and
// error formatting the page's module would otherwise carry.
std::string make_folders(const std::string& path);

} // namespace platform
