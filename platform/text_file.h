#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A whole text file read by its bare name, so it is looked up in the
// process's current directory.
struct TextFileRead {
    bool opened = false;
    // Why the file could not be opened or read, in the system's words.
    std::string error;
    std::uintmax_t length = 0;
    // The content; left empty when the file was not read.
    std::string text;
};

// Opens `name`, takes its length and reads it whole only when it is shorter
// than `limit` bytes. Only a regular file has a length to take: anything
// else (a directory, a pipe) is reported as not opened.
[[nodiscard]] TextFileRead read_text_file(const std::string& name, std::uintmax_t limit);

// As read_text_file, but a file the working directory does not have at all
// is read from `fallback_dir` instead, where there is one of that name: an
// installed game started from any folder still finds the shapes it ships.
// A file that is there but cannot be read is reported as it is; so is the
// missing one, when the fallback has none either.
[[nodiscard]] TextFileRead read_text_file_or_fallback(const std::string& name, std::uintmax_t limit,
                                                      const std::string& fallback_dir);

// A text file created (or replaced) for writing. Each write goes straight
// to the system, so it is on disk at once although the file stays open.
class TextStream {
public:
    enum class Sharing {
        shared,
        // Locked against every other writer that asks for it exclusively,
        // for as long as it stays open.
        exclusive,
    };

    TextStream() = default;
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;
    ~TextStream();

    // Empty when the file was created; otherwise the system's reason. An
    // exclusive file that another writer holds is left as it is.
    [[nodiscard]] std::string create(const std::string& name, Sharing sharing = Sharing::shared);
    // Takes over a file opened for writing elsewhere, as if created here.
    void adopt(int descriptor);
    // Empty when all of `bytes` was written; otherwise the reason.
    [[nodiscard]] std::string write(std::string_view bytes);
    // Empty when what was written is on the disk itself, past the system's
    // caches; a full or failing disk may only say so here.
    [[nodiscard]] std::string sync();
    void close();

private:
    int descriptor_ = -1;
};

} // namespace platform
