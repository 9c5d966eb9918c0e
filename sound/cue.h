#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace sound {

// What the player hears of the game: one sound for each thing it does that
// an arcade player expects to hear, and the engine's hum, which loops while
// the craft thrusts.
enum class Cue : std::uint8_t {
    shot,
    large_rock_hit,
    small_rock_hit,
    craft_lost,
    jump,
    charge_ready,
    game_over,
    thrust,
};

inline constexpr std::array<Cue, 8> kEveryCue{
    Cue::shot, Cue::large_rock_hit, Cue::small_rock_hit, Cue::craft_lost,
    Cue::jump, Cue::charge_ready,   Cue::game_over,      Cue::thrust,
};

// The cue's name, as cue lists and tests print it.
constexpr std::string_view cue_name(Cue cue) {
    switch (cue) {
        case Cue::shot: return "shot";
        case Cue::large_rock_hit: return "large_rock_hit";
        case Cue::small_rock_hit: return "small_rock_hit";
        case Cue::craft_lost: return "craft_lost";
        case Cue::jump: return "jump";
        case Cue::charge_ready: return "charge_ready";
        case Cue::game_over: return "game_over";
        case Cue::thrust: return "thrust";
    }
    return "?";
}

} // namespace sound
