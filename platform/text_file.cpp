#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Plain system calls rather than file streams: they say why a file failed,
// tell a directory from a file without a second look-up, and keep the
// stream library's locale machinery out of a program that never needs it.
namespace platform {
namespace {

std::string system_reason(int error_number) {
    return error_number != 0 ? std::strerror(error_number) : "unknown error";
}

// Closes the descriptor on every way out of the reader.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// Sets `missing` when there is no file of that name at all.
TextFileRead read_text_file(const std::string& name, std::uintmax_t limit, bool& missing) {
    TextFileRead result;
    // Without O_NONBLOCK, opening a named pipe would wait for a writer; it
    // makes no difference to reading a regular file.
    const Descriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        missing = errno == ENOENT;
        result.error = system_reason(errno);
        return result;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        result.error = system_reason(errno);
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.error = S_ISDIR(status.st_mode) ? system_reason(EISDIR) : "not a regular file";
        return result;
    }
    result.opened = true;
    result.length = static_cast<std::uintmax_t>(status.st_size);
    if (result.length >= limit) {
        return result;
    }
    result.text.resize(static_cast<std::size_t>(result.length));
    std::size_t filled = 0;
    while (filled < result.text.size()) {
        const ssize_t got =
            ::read(file.get(), result.text.data() + filled, result.text.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result.opened = false;
            result.error = system_reason(errno);
            result.text.clear();
            return result;
        }
        if (got == 0) {
            break; // the file shrank while being read
        }
        filled += static_cast<std::size_t>(got);
    }
    result.text.resize(filled);
    return result;
}

} // namespace

TextFileRead read_text_file(const std::string& name, std::uintmax_t limit) {
    bool missing = false;
    return read_text_file(name, limit, missing);
}

TextFileRead read_text_file_or_fallback(const std::string& name, std::uintmax_t limit,
                                        const std::string& fallback_dir) {
    bool missing = false;
    TextFileRead file = read_text_file(name, limit, missing);
    if (!missing || fallback_dir.empty()) {
        return file;
    }
    bool missing_there_too = false;
    TextFileRead fallback = read_text_file(fallback_dir + "/" + name, limit, missing_there_too);
    return missing_there_too ? file : fallback;
}

TextStream::~TextStream() {
    close();
}

std::string TextStream::create(const std::string& name, Sharing sharing) {
    close();
    constexpr mode_t kReadWriteForAll = 0666; // narrowed by the umask, as any new file
    // An exclusive file is emptied only once it is locked: the writer that
    // holds it keeps its content.
    const int emptying = sharing == Sharing::exclusive ? 0 : O_TRUNC;
    descriptor_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | emptying, kReadWriteForAll);
    if (descriptor_ < 0) {
        return system_reason(errno);
    }
    if (sharing == Sharing::exclusive) {
        if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close();
            return error == EWOULDBLOCK ? "another program is writing it" : system_reason(error);
        }
        // Only a regular file has a length to cut (a device has none).
        struct stat status {};
        if (::fstat(descriptor_, &status) != 0 ||
            (S_ISREG(status.st_mode) && ::ftruncate(descriptor_, 0) != 0)) {
            const int error = errno;
            close();
            return system_reason(error);
        }
    }
    return {};
}

void TextStream::adopt(int descriptor) {
    close();
    descriptor_ = descriptor;
}

std::string TextStream::write(std::string_view line) {
    if (descriptor_ < 0) {
        return system_reason(EBADF);
    }
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t put = ::write(descriptor_, line.data() + written, line.size() - written);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            return system_reason(errno);
        }
        written += static_cast<std::size_t>(put);
    }
#if defined(__EMSCRIPTEN__)
    // In a browser the working directory lives in the page's storage, and
    // only a sync writes it there: a refused or full storage fails here, so
    // the caller reports it like any other write error.
    if (::fsync(descriptor_) != 0) {
        return system_reason(errno);
    }
#endif
    return {};
}

std::string TextStream::sync() {
    if (descriptor_ < 0) {
        return system_reason(EBADF);
    }
    return ::fsync(descriptor_) == 0 ? std::string() : system_reason(errno);
}

void TextStream::close() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

} // namespace platform
