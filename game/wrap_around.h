#pragma once

namespace game {

struct WrappedPosition {
    // Inside 0..bound, still wider than 16 bits.
    int position;
    // Whether the position left the window and was carried across it.
    bool crossed;
    // Where it was just before its latest jump (the position itself if none).
    int jumped_from;
};

// Brings a position, summed wider than 16 bits, back inside 0..bound: leaving
// on one side puts a thing on the opposite border line. The far edge is
// tested first, then the near one. The craft and the rocks wrap by this rule
// on both axes, the particles on the vertical one.
WrappedPosition wrap_around(int position, float bound);

// The particles' rule across the window: the left edge is tested first and
// the right edge then on the position it left. Where the width rounds up
// past itself, a particle leaving on the left lands beyond the right edge and
// goes on to 0 in the same step.
WrappedPosition wrap_particle_across(int position, float bound);

} // namespace game
