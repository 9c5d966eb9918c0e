#include "drivers/web/working_directory.h"

#include <unistd.h>

#include "drivers/web/page_calls.h"
#include "platform/text_file.h"

namespace drivers::web {
namespace {

// The shipped shapes are a few hundred bytes; this only bounds a broken build.
constexpr std::uintmax_t kLongestShippedShape = 1 << 20;

// Copies a shipped shape into the working directory unless the player's own
// is there. Through the page's own file calls rather than the standard
// library's file system, which would bring its streams into the page.
void put_shipped_shape(const std::string& shipped_folder, const char* shape) {
    if (::access(shape, F_OK) == 0) {
        return;
    }
    const platform::TextFileRead shipped =
        platform::read_text_file(shipped_folder + '/' + shape, kLongestShippedShape);
    if (!shipped.opened || shipped.text.size() != shipped.length) {
        return;
    }
    platform::TextStream copy;
    if (copy.create(shape).empty()) {
        static_cast<void>(copy.write(shipped.text));
    }
}

} // namespace

std::string open_working_directory(const std::string& shipped_folder) {
    const bool kept = voidrift_page_open_storage() == 0;
    if (::chdir(kWorkingDirectory) != 0) {
        return std::string("The page cannot enter its folder ") + kWorkingDirectory;
    }
    // A shape that cannot be put there is named by the game itself, as a
    // missing file, when it starts.
    for (const char* shape : {"ship.txt", "asteroid.txt"}) {
        put_shipped_shape(shipped_folder, shape);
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

} // namespace drivers::web
