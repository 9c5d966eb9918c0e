#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace journal {

// The lines of a file, one at a time, through a buffer of fixed size: a
// line longer than the buffer is refused, so a file of any length is read
// in bounded memory.
class LineSource {
public:
    // Lines longer than this are refused. The longest entry a game writes
    // is an outline file's: its name, the system's reason and its content,
    // each under 32 KiB (DemoLimits), and four times that once every byte
    // is escaped: under 400 KB.
    static constexpr std::size_t kLongestLine = std::size_t{512} << 10U;

    explicit LineSource(const std::string& path);
    ~LineSource();
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;

    enum class Got {
        line,       // a whole line, without its line break
        end,        // the end of the file, right after a line break (or in an empty file)
        cut_line,   // the end of the file inside a line
        too_long,   // a line longer than kLongestLine
        read_error, // error() says why
    };
    Got next(std::string_view& line);

    // The system's reason the file could not be opened or read; empty
    // while it reads well.
    const std::string& error() const { return error_; }
    // Lines handed out so far; the one just handed out has this number.
    int line_number() const { return line_number_; }

private:
    bool fill();

    int descriptor_ = -1;
    std::vector<char> buffer_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool at_end_of_file_ = false;
    std::string error_;
    int line_number_ = 0;
};

} // namespace journal
