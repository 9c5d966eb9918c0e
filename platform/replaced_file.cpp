#include "platform/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// The way the file was always written: opened, emptied and written where
// it is. Only a failure to open leaves it as it was.
Replacement write_in_place(const std::string& name, std::string_view bytes, TextStream& stream) {
    Replacement result;
    result.error = stream.create(name);
    if (!result.error.empty()) {
        return result;
    }
    result.error = stream.write(bytes);
    if (!result.error.empty()) {
        stream.close();
        result.previous_kept = false;
    }
    return result;
}

#if !defined(__EMSCRIPTEN__)

Replacement kept_as_it_was(int error_number) {
    Replacement result;
    result.error = std::strerror(error_number);
    return result;
}

// Where `name` really lies: a score file linked to one elsewhere (a synced
// folder, say) stays a link, and the file it points to is the one
// replaced. Empty, with errno set, when that cannot be found.
std::string real_place(const std::string& name) {
    struct stat link {};
    if (::lstat(name.c_str(), &link) != 0) {
        return errno == ENOENT ? name : std::string();
    }
    if (!S_ISLNK(link.st_mode)) {
        return name;
    }
    char* const resolved = ::realpath(name.c_str(), nullptr);
    if (resolved == nullptr) {
        return {};
    }
    std::string place(resolved);
    std::free(resolved);
    return place;
}

// A name beside `place` that no other file has, opened for writing with
// `mode`; -1 with errno set when the folder takes no new file. The name
// starts with a dot, so a file left by a crash mid-save stays out of sight,
// and holds the process's id, so two games saving at once each have theirs.
int open_beside(const std::string& place, mode_t mode, std::string& temporary) {
    const std::size_t slash = place.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporary = place.substr(0, base) + "." + place.substr(base) + "." +
                    std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".new";
        const int descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

// The folder's own entry for the renamed file is synced too, so that a
// power cut just after the save cannot bring back the old file. The file
// is saved whole either way, so a folder that cannot be synced is no error.
void sync_folder_of(const std::string& place) {
    const std::size_t slash = place.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : place.substr(0, slash + 1);
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

#endif

} // namespace

Replacement replace_file(const std::string& name, std::string_view bytes, TextStream& stream) {
    stream.close();
#if defined(__EMSCRIPTEN__)
    // The page's files reach the browser's storage only at a sync, which
    // the storage takes whole or refuses, keeping the file it had: there a
    // write in place already replaces the kept file whole. The page's own
    // file system has no renaming besides.
    Replacement result = write_in_place(name, bytes, stream);
    result.previous_kept = true;
    return result;
#else
    // A link whose file is missing is written through, creating that file,
    // as any writer of the name would.
    const std::string place = real_place(name);
    if (place.empty()) {
        return errno == ENOENT ? write_in_place(name, bytes, stream) : kept_as_it_was(errno);
    }
    struct stat status {};
    const bool existed = ::stat(place.c_str(), &status) == 0;
    if (!existed && errno != ENOENT) {
        return kept_as_it_was(errno);
    }
    // A pipe or a device the player pointed the scores at is written as
    // before: renaming over it would put a plain file in its place. A
    // folder of that name refuses to be written.
    if (existed && !S_ISREG(status.st_mode)) {
        return write_in_place(name, bytes, stream);
    }
    // A file the player made read-only is kept as it is, although the
    // folder would let it be renamed over.
    if (existed && ::faccessat(AT_FDCWD, place.c_str(), W_OK, AT_EACCESS) != 0) {
        return kept_as_it_was(errno);
    }
    constexpr mode_t kReadWriteForAll = 0666; // narrowed by the umask, as any new file
    const mode_t mode = existed ? status.st_mode & 07777 : kReadWriteForAll;
    std::string temporary;
    const int descriptor = open_beside(place, mode, temporary);
    if (descriptor < 0) {
        if (errno == EACCES || errno == EPERM) {
            Replacement result = write_in_place(name, bytes, stream);
            result.in_place = true;
            return result;
        }
        return kept_as_it_was(errno);
    }
    stream.adopt(descriptor);
    // The umask narrowed the mode the file was opened with; the file it
    // replaces keeps the mode the player gave it.
    std::string error;
    if (existed && ::fchmod(descriptor, mode) != 0) {
        error = std::strerror(errno);
    }
    if (error.empty()) {
        error = stream.write(bytes);
    }
    if (error.empty()) {
        error = stream.sync();
    }
    if (error.empty() && ::rename(temporary.c_str(), place.c_str()) != 0) {
        error = std::strerror(errno);
    }
    if (!error.empty()) {
        stream.close();
        ::unlink(temporary.c_str());
        Replacement result;
        result.error = error;
        return result;
    }
    sync_folder_of(place);
    return {};
#endif
}

} // namespace platform
