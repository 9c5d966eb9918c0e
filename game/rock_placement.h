#pragma once

#include "maths/maths.h"
#include "world/records.h"

namespace game {

// The range a velocity component is drawn from, both ends included.
struct SpeedRange {
    float lo;
    float hi;
};

struct EdgeSpeeds {
    SpeedRange vx;
    SpeedRange vy;
};

// How fast a rock comes in from each edge of the window.
struct IncomingSpeeds {
    EdgeSpeeds top;
    EdgeSpeeds left;
    EdgeSpeeds right;
    EdgeSpeeds bottom;
};

// Puts a rock on a random edge of a window `width` x `height` twips, at a
// random place along it, with a velocity drawn from that edge's ranges and a
// new spin.
void bring_in_on_edge(world::Space_object& rock, maths::Random& random, float width, float height,
                      const IncomingSpeeds& speeds);

} // namespace game
