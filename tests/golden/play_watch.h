#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/form1.h"

namespace golden {

// What a course of play went through, counted by comparing the world before
// and after every step of virtual time: the events a golden demo is meant to
// hold, so that a course that no longer reaches one of them is noticed when
// the demos are recorded again.
struct PlayCount {
    int full_size_rocks_shot = 0;
    int small_rocks_shot = 0;
    int debris_hits = 0;
    int lives_lost = 0;
    int jumps = 0;
};

class PlayWatch {
public:
    explicit PlayWatch(game::Form1& form);

    // Compares the world with the one seen at the last call.
    void step();

    const PlayCount& count() const { return count_; }

private:
    enum class Source : std::uint8_t { none, shot, debris };

    void remember();

    game::Form1& form_;
    PlayCount count_;
    std::int16_t points_ = 0;
    std::int16_t lives_ = 0;
    std::int16_t hyper_charge_ = 0;
    std::vector<std::uint8_t> rock_sizes_;
    std::vector<world::Particle> particles_;
    // What launched the particle in each slot of the table.
    std::vector<Source> sources_;
};

} // namespace golden
