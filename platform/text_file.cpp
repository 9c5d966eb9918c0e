#include "platform/text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>

namespace platform {
namespace {

std::string system_reason(int error_number) {
    return error_number != 0 ? std::strerror(error_number) : "unknown error";
}

} // namespace

TextFileRead read_text_file(const std::string& name, std::uintmax_t limit) {
    TextFileRead result;
    std::error_code status_error;
    if (std::filesystem::is_directory(name, status_error)) {
        // A directory opens for input here and reports a huge length, which
        // would pass for a file too long to read.
        result.error = system_reason(EISDIR);
        return result;
    }
    errno = 0;
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        result.error = system_reason(errno);
        return result;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    if (end < 0) {
        // Not a regular file (a pipe, say): no length to take.
        result.error = system_reason(errno != 0 ? errno : EISDIR);
        return result;
    }
    result.opened = true;
    result.length = static_cast<std::uintmax_t>(end);
    if (result.length >= limit) {
        return result;
    }
    file.seekg(0, std::ios::beg);
    result.text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        result.opened = false;
        result.error = system_reason(errno);
        result.text.clear();
    }
    return result;
}

std::string TextStream::create(const std::string& name) {
    close();
    errno = 0;
    stream_.open(name, std::ios::binary | std::ios::trunc);
    if (!stream_) {
        return system_reason(errno);
    }
    return {};
}

std::string TextStream::write_line(const std::string& text) {
    errno = 0;
    stream_ << text << "\r\n";
    stream_.flush();
    if (!stream_) {
        return system_reason(errno);
    }
    return {};
}

void TextStream::close() {
    if (stream_.is_open()) {
        stream_.close();
    }
    stream_.clear();
}

} // namespace platform
