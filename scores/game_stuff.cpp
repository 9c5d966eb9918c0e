#include "scores/game_stuff.h"

#include <charconv>
#include <cmath>

#include "platform/float_text.h"
#include "platform/printable_text.h"

namespace scores {
namespace {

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
    // The previous stream is released before the file is created again.
    if (std::string reason = stream_.create(kScoreFileName); !reason.empty()) {
        return std::string("Could not create ") + kScoreFileName + ": " + reason;
    }
    if (std::string reason = stream_.write_line(score_line(scores_)); !reason.empty()) {
        return std::string("Could not write ") + kScoreFileName + ": " + reason;
    }
    return {};
}

} // namespace scores
