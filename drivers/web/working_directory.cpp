#include "drivers/web/working_directory.h"

#include <emscripten.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "drivers/web/page_calls.h"
#include "journal/recording_name.h"

namespace drivers::web {
namespace {

// The folder in the browser's storage the game plays in.
constexpr const char* kWorkingDirectory = "/play";

ShapeCheck shape_check;

} // namespace

std::string open_working_directory() {
    if (::chdir(kWorkingDirectory) != 0) {
        return std::string("The page cannot enter its folder ") + kWorkingDirectory;
    }
    if (voidrift_page_storage_kept() == 0) {
        return "This browser keeps no files for this page: scores last until it is closed, "
               "and \"Download highscores.txt\" gives them.";
    }
    return {};
}

std::string claim_recording_name() {
    const std::time_t now = std::time(nullptr);
    std::tm started{};
    ::localtime_r(&now, &started);
    // A name is taken when the claim fails: the one returned is this page's.
    return journal::recording_name(started, [](const std::string& name) {
        return voidrift_page_claim_recording(name.c_str()) == 0;
    });
}

void forget_picked_demo(const std::string& name) {
    voidrift_page_forget_picked(name.c_str());
}

void check_shapes_with(ShapeCheck check) {
    shape_check = std::move(check);
}

} // namespace drivers::web

// The game's words for why the shape file `name` of `length` bytes is not
// drawn whole, in a malloc'd string the page frees; null when it would be.
// Without `bytes` (null), the length alone is judged: the page asks so
// before it reads a file the player picked.
extern "C" EMSCRIPTEN_KEEPALIVE char* voidrift_shape_problem(const char* name, double length,
                                                             const char* bytes) {
    const auto size = static_cast<std::uintmax_t>(length);
    std::optional<std::string> text;
    if (bytes != nullptr) {
        text.emplace(bytes, static_cast<std::size_t>(size));
    }
    const std::string problem =
        drivers::web::shape_check ? drivers::web::shape_check(name, size, text) : std::string();
    if (problem.empty()) {
        return nullptr;
    }
    char* copy = static_cast<char*>(std::malloc(problem.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, problem.c_str(), problem.size() + 1);
    }
    return copy;
}
