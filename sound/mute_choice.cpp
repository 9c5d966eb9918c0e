#include "sound/mute_choice.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/text_file.h"

namespace sound {
namespace {

constexpr const char* kMuted = "muted";
constexpr const char* kSoundOn = "sound on";
// Room for either line and its line end, and no more.
constexpr std::uintmax_t kLongestChoice = 64;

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
    const std::filesystem::path folder = std::filesystem::path(file_).parent_path();
    std::error_code error;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            return "Could not keep the sound's setting in " + folder.string() + ": " +
                   error.message();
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
