#include "sound/mute_choice.h"

#include <utility>

#include "platform/folders.h"
#include "platform/text_file.h"

namespace sound {
namespace {

constexpr const char* kMuted = "muted";
constexpr const char* kSoundOn = "sound on";
// Room for either line and its line end, and no more.
constexpr std::uintmax_t kLongestChoice = 64;

// The folder `file` lies in, as std::filesystem's parent_path has it: all
// before its last '/', less the '/'s that end it, but for the root itself.
std::string folder_of(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    const std::size_t last_kept = file.find_last_not_of('/', slash);
    return last_kept == std::string::npos ? "/" : file.substr(0, last_kept + 1);
}

} // namespace

MuteChoice::MuteChoice(std::string file) : file_(std::move(file)) {
    if (file_.empty()) {
        return;
    }
    const platform::TextFileRead read = platform::read_text_file(file_, kLongestChoice);
    muted_ = read.opened && read.text.rfind(kMuted, 0) == 0;
}

std::string MuteChoice::set(bool muted) {
    muted_ = muted;
    if (file_.empty()) {
        return {};
    }
    const std::string folder = folder_of(file_);
    if (!folder.empty()) {
        if (const std::string problem = platform::make_folders(folder); !problem.empty()) {
            return "Could not keep the sound's setting in " + folder + ": " + problem;
        }
    }
    platform::TextStream stream;
    std::string problem = stream.create(file_);
    if (problem.empty()) {
        problem = stream.write(std::string(muted ? kMuted : kSoundOn) + "\n");
    }
    return problem.empty() ? problem
                           : "Could not keep the sound's setting in " + file_ + ": " + problem;
}

} // namespace sound
