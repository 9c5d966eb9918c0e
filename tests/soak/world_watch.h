#pragma once

#include <string>

#include "game/form1.h"

namespace soak {

// Watches one loaded game and checks the rules its world keeps however it is
// played: the particle table's bookkeeping, positions inside the window, the
// outline elements, the counters and the game-over screen. Create it right
// after the form's Load; it follows the frame tick from then on.
class WorldWatch {
public:
    explicit WorldWatch(game::Form1& form);
    WorldWatch(const WorldWatch&) = delete;
    WorldWatch& operator=(const WorldWatch&) = delete;

    // Call after every event. Returns the first broken rule, or empty text.
    [[nodiscard]] std::string check();

    long long frame_ticks() const { return frame_ticks_; }

private:
    void after_tick(bool moved, bool was_over);
    [[nodiscard]] std::string check_particles() const;
    [[nodiscard]] std::string check_objects() const;
    [[nodiscard]] std::string check_outlines() const;
    [[nodiscard]] std::string check_counters() const;
    [[nodiscard]] std::string check_score_file() const;

    game::Form1& form_;
    // Positions are wrapped against the window size of the last frame tick
    // that moved anything; a later shrink leaves them outside until the next
    // such tick, so they are bounded by the largest size seen since.
    float bound_width_;
    float bound_height_;
    long long frame_ticks_ = 0;
    int ticks_after_game_over_ = 0;
    std::string score_file_problem_;
};

} // namespace soak
