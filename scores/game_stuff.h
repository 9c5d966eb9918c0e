#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text_file.h"

namespace scores {

inline constexpr const char* kScoreFileName = "highscores.txt";

struct Score_entry {
    std::string name;
    float score = 0;
};

// The line the score file holds for these entries (index 0 skipped).
std::string score_line(const std::vector<Score_entry>& entries);

// This run's scores and the file they are written to.
class Game_stuff {
public:
    // Adds the entry and rewrites the score file whole as one line of
    // "name,score:" pairs ended by CR LF. The name is kept as the name box
    // shows it, a tab or line break as a space and no other control
    // character: a pasted line break would otherwise write a second line, a
    // forged score, and an escape would reach the terminal of whoever shows
    // the file. Returns a message for the player when the file could not be
    // saved, or empty text when it was.
    [[nodiscard]] std::string save_high_score(const std::string& name, std::int16_t points);

    // A replay keeps the list but leaves the player's score file alone.
    void keep_off_disk() { writes_file_ = false; }

    int score_count() const { return score_count_; }
    // The line the score file holds now, or would hold in a replay.
    std::string saved_line() const { return score_line(scores_); }
    // Whether the last save left the file without the line above.
    bool last_save_failed() const { return last_save_failed_; }

private:
    int score_count_ = 0;
    bool writes_file_ = true;
    bool last_save_failed_ = false;
    // Indices 1..score_count hold the entries; index 0 is never filled.
    std::vector<Score_entry> scores_{1};
    // Kept open after the save, as players' tools may expect the file to be
    // held until the next save or the end of the run.
    platform::TextStream stream_;
};

} // namespace scores
