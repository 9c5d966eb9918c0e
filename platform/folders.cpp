#include "platform/folders.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace platform {
namespace {

// Empty when `folder` is a folder at the end, otherwise the reason.
std::string make_folder(const std::string& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        if (::mkdir(folder.c_str(), 0777) == 0) {
            return {};
        }
        // Made meanwhile by someone else, or not at all.
        if (errno != EEXIST || ::stat(folder.c_str(), &status) != 0) {
            return std::strerror(errno);
        }
    }
    return S_ISDIR(status.st_mode) ? std::string() : std::strerror(ENOTDIR);
}

} // namespace

std::string make_folders(const std::string& path) {
    // Each folder from the top down: every prefix that ends before a '/',
    // then the whole path.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        if (end == std::string::npos || path[end - 1] != '/') {
            const std::string problem = make_folder(path.substr(0, end));
            if (!problem.empty() || end == std::string::npos) {
                return problem;
            }
        }
    }
}

} // namespace platform
