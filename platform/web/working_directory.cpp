#include "platform/web/working_directory.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/web/page_calls.h"

namespace platform::web {

std::string open_working_directory(const std::string& shipped_folder) {
    const bool kept = voidrift_page_open_storage() == 0;
    if (::chdir(kWorkingDirectory) != 0) {
        return std::string("The page cannot enter its folder ") + kWorkingDirectory;
    }
    // A shape that cannot be put there is named by the game itself, as a
    // missing file, when it starts.
    for (const char* shape : {"ship.txt", "asteroid.txt"}) {
        std::error_code error;
        std::filesystem::copy_file(std::filesystem::path(shipped_folder) / shape, shape,
                                   std::filesystem::copy_options::skip_existing, error);
    }
    keep_working_directory();
    if (!kept) {
        return "This browser keeps no files for this page: scores last until it is closed.";
    }
    return {};
}

void keep_working_directory() {
    voidrift_page_persist();
}

} // namespace platform::web
