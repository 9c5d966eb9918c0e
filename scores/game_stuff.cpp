#include "scores/game_stuff.h"

#include <charconv>
#include <cmath>

#include "platform/float_text.h"
#include "platform/printable_text.h"
#include "platform/replaced_file.h"

namespace scores {
namespace {

// The file is read by players' tools on any system: CR LF ends its line.
constexpr const char* kLineEnd = "\r\n";

// Scores are whole numbers, written as plain digits; anything else would be
// written with the shortest text that reads back as the same value.
std::string score_text(float score) {
    if (std::nearbyint(score) == score && std::fabs(score) < 1e9f) {
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, static_cast<long>(score));
        return std::string(text, result.ptr);
    }
    return platform::nine_digit_text(score);
}

} // namespace

std::string score_line(const std::vector<Score_entry>& entries) {
    std::string line;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        line += entries[i].name;
        line += ',';
        line += score_text(entries[i].score);
        line += ':';
    }
    return line;
}

std::string Game_stuff::save_high_score(const std::string& name, std::int16_t points) {
    ++score_count_;
    scores_.resize(static_cast<std::size_t>(score_count_) + 1);
    scores_[static_cast<std::size_t>(score_count_)] =
        Score_entry{platform::one_line_field(name), static_cast<float>(points)};

    if (!writes_file_) {
        return {};
    }
    // Written beside the old file and renamed over it, so that a full disk
    // never leaves the player a half-written file in place of the old one.
    const platform::Replacement saved =
        platform::replace_file(kScoreFileName, score_line(scores_) + kLineEnd, stream_);
    last_save_failed_ = !saved.error.empty();
    if (!last_save_failed_) {
        return {};
    }
    std::string message =
        std::string("Could not save the scores to ") + kScoreFileName + ": " + saved.error + ".";
    if (saved.in_place) {
        message += std::string(" Its folder takes no new file, so it was written in place");
        message += saved.previous_kept ? ";" : ", and may now be incomplete.";
    }
    if (saved.previous_kept) {
        message += std::string(" ") + kScoreFileName + " is left as it was.";
    }
    return message;
}

} // namespace scores
