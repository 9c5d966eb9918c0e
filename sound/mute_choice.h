#pragma once

#include <string>

namespace sound {

// The player's choice to hear the game or not, kept between runs in a file
// of one line, "muted" or "sound on": in the desktop's settings folder, or
// in the page's storage. A file missing, unreadable or holding anything
// else counts as sound on.
class MuteChoice {
public:
    // With no file, the choice lasts for the run only.
    explicit MuteChoice(std::string file);

    bool muted() const { return muted_; }
    // Keeps the choice at once, creating the file's folder if need be.
    // Returns why it could not be kept, or empty text.
    [[nodiscard]] std::string set(bool muted);

private:
    std::string file_;
    bool muted_ = false;
};

} // namespace sound
