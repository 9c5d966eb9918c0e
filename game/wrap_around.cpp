/*
 * Carries a position that has left 0..bound to the opposite border by two one-sided tests in a
 * row. The second test sees the result of the first, so their order matters.
 */
#include "game/wrap_around.h"

#include "maths/sixteen_bit.h"

namespace game {
namespace {

WrappedPosition beyond_far_edge_to_zero(WrappedPosition wrapped, float bound) {
    if (static_cast<float>(wrapped.position) > bound) {
        return {0, true, wrapped.position};
    }
    return wrapped;
}

WrappedPosition below_zero_to_far_edge(WrappedPosition wrapped, float bound) {
    if (wrapped.position < 0) {
        return {maths::round16(bound), true, wrapped.position};
    }
    return wrapped;
}

} // namespace

WrappedPosition wrap_around(int position, float bound) {
    const WrappedPosition unmoved{position, false, position};
    return below_zero_to_far_edge(beyond_far_edge_to_zero(unmoved, bound), bound);
}

WrappedPosition wrap_particle_across(int position, float bound) {
    const WrappedPosition unmoved{position, false, position};
    // With a bound of 100.6, -3 first becomes 101, which is beyond 100.6 and so ends at 0 with
    // jumped_from 101.
    return beyond_far_edge_to_zero(below_zero_to_far_edge(unmoved, bound), bound);
}

} // namespace game
