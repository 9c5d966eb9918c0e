#pragma once

#include <cstdint>
#include <vector>

namespace world {

// The game's whole-number quantities are 16-bit; its flags are 16-bit too,
// -1 for true and 0 for false.
using Boolean = std::int16_t;
inline constexpr Boolean kTrue = -1;
inline constexpr Boolean kFalse = 0;

// One straight line of an outline, in polar form around the object's centre.
struct Outline_segment {
    std::int16_t angle1 = 0;
    std::int16_t radius1 = 0;
    std::int16_t angle2 = 0;
    std::int16_t radius2 = 0;
    std::int16_t vertex_index = 0;
};

// The craft (slot 0 of the objects table) or a rock.
struct Space_object {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t vx = 0;
    std::int16_t vy = 0;
    float angle = 0;
    float spin = 0;
    std::uint8_t size_flag = 0;
    std::int16_t radius = 0;
    std::int16_t segment_count = 0;
    // Indices 0..segment_count; index 0 is never filled.
    std::vector<Outline_segment> segments{1};
};

// A shot or a piece of explosion debris.
struct Particle {
    std::int16_t x = 0;
    std::int16_t y = 0;
    float prev_x = 0;
    float prev_y = 0;
    std::int16_t vx = 0;
    std::int16_t vy = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::int16_t life = 0;
    std::uint8_t decay = 0;
    Boolean active = kFalse;
};

inline constexpr std::uint8_t kFullSize = 0;
inline constexpr std::uint8_t kShrunk = 255;

} // namespace world
