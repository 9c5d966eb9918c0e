#include "game/wrap_around.h"

#include "maths/sixteen_bit.h"

namespace game {

WrappedPosition wrap_around(int position, float bound) {
    if (static_cast<float>(position) > bound) {
        return {0, true};
    }
    if (position < 0) {
        return {maths::round16(bound), true};
    }
    return {position, false};
}

} // namespace game
