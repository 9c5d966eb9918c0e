#pragma once

namespace game {

struct WrappedPosition {
    // Inside 0..bound, still wider than 16 bits.
    int position;
    // Whether the position left the window and was carried across it.
    bool crossed;
};

// Brings a position, summed wider than 16 bits, back inside 0..bound: leaving
// on one side puts a thing on the opposite border line. The craft, the rocks
// and the particles all wrap by this rule.
WrappedPosition wrap_around(int position, float bound);

} // namespace game
