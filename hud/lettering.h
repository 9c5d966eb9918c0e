#pragma once

#include <vector>

#include "platform/controls.h"

namespace hud {

// Size of one letter box of the stroke grid the display is drawn with, in
// twips at scale 1; digit cells use the same box.
inline constexpr float kBoxWidth = 120;
inline constexpr float kBoxHeight = 240;

// The straight strokes of a capital letter drawn in the box whose top-left
// corner is (left, top), the box scaled by `scale`. Letters the game never
// writes give no strokes.
std::vector<platform::Line> letter_strokes(char letter, float left, float top, float scale = 1);

} // namespace hud
