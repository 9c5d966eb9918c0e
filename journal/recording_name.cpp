#include "journal/recording_name.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace journal {
namespace {

// No printf: the page links none.
std::string two_digits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

std::string recording_name(const std::tm& started,
                           const std::function<bool(const std::string&)>& taken) {
    // No colons: the name must be a file name on every system a demo may
    // be copied to.
    const std::string stamp = std::to_string(started.tm_year + 1900) + "-" +
                              two_digits(started.tm_mon + 1) + "-" + two_digits(started.tm_mday) +
                              "_" + two_digits(started.tm_hour) + "-" + two_digits(started.tm_min) +
                              "-" + two_digits(started.tm_sec);
    std::string name = stamp + ".demo";
    for (int suffix = 2; taken(name); ++suffix) {
        name = stamp + "-" + std::to_string(suffix) + ".demo";
    }
    return name;
}

std::string new_recording_path(const std::string& folder, const std::tm& started) {
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    constexpr mode_t kReadWriteForAll = 0666; // narrowed by the umask, as any new file
    const std::string name = recording_name(started, [&prefix](const std::string& candidate) {
        const int descriptor = ::open((prefix + candidate).c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kReadWriteForAll);
        if (descriptor < 0) {
            return errno == EEXIST;
        }
        ::close(descriptor);
        return false;
    });
    return prefix + name;
}

} // namespace journal
