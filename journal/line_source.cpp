/*
 * Cuts a file into lines inside one fixed buffer, where start_ and end_ bound the bytes read but
 * not yet handed out. next() searches that span for a line break and calls fill() only when it
 * finds none. A failure to open or read stays in error_, which next() tests first, so later calls
 * keep giving read_error.
 */
#include "journal/line_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace journal {

LineSource::LineSource(const std::string& path) : buffer_(2 * kLongestLine) {
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    struct stat status {};
    // Opening a directory read-only succeeds, so it is caught here, before the first read.
    if (::fstat(descriptor_, &status) == 0 && S_ISDIR(status.st_mode)) {
        error_ = std::strerror(EISDIR);
    }
}

LineSource::~LineSource() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

// Moves what is left to the front and reads more behind it; false at the
// end of the file or at an error.
bool LineSource::fill() {
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(start_),
              buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
    end_ -= start_;
    start_ = 0;
    while (true) {
        // next() calls fill() with at most kLongestLine bytes pending, so half the buffer is free;
        // with no room, read would return 0 and pass for the end of the file.
        const ssize_t got = ::read(descriptor_, buffer_.data() + end_, buffer_.size() - end_);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error_ = std::strerror(errno);
            return false;
        }
        if (got == 0) {
            at_end_of_file_ = true;
            return false;
        }
        end_ += static_cast<std::size_t>(got);
        return true;
    }
}

LineSource::Got LineSource::next(std::string_view& line) {
    if (!error_.empty()) {
        return Got::read_error;
    }
    std::size_t searched = start_;
    while (true) {
        const char* found =
            static_cast<const char*>(std::memchr(buffer_.data() + searched, '\n', end_ - searched));
        if (found != nullptr) {
            const auto length = static_cast<std::size_t>(found - (buffer_.data() + start_));
            // The buffer holds up to twice the longest line: one found whole
            // in it is still too long.
            if (length > kLongestLine) {
                ++line_number_;
                return Got::too_long;
            }
            // The view points into the buffer: it holds only until the next call, which may move
            // those bytes.
            line = std::string_view(buffer_.data() + start_, length);
            start_ += length + 1;
            ++line_number_;
            return Got::line;
        }
        if (end_ - start_ > kLongestLine) {
            ++line_number_;
            return Got::too_long;
        }
        // Kept as a length because fill() moves the pending bytes: with start_ 100 and end_ 150,
        // the search resumes at 50.
        const std::size_t scanned = end_ - start_;
        if (at_end_of_file_ || !fill()) {
            if (!error_.empty()) {
                return Got::read_error;
            }
            if (end_ == start_) {
                return Got::end;
            }
            ++line_number_;
            return Got::cut_line;
        }
        searched = start_ + scanned;
    }
}

} // namespace journal
