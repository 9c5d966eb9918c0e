#include "game/rock_placement.h"

#include "maths/rounding_point.h"
#include "maths/sixteen_bit.h"

namespace game {
namespace {

std::int16_t draw(maths::Random& random, const SpeedRange& range) {
    return random.random_int(range.lo, range.hi);
}

} // namespace

// The order of the draws is part of the game: a seeded game replays alike
// only while every draw comes in the same order. On the top edge the
// horizontal speed is drawn first, on the other three the vertical one.
void bring_in_on_edge(world::Space_object& rock, maths::Random& random, float width, float height,
                      const IncomingSpeeds& speeds) {
    const float last_x = maths::to_float(width - 1);
    const float last_y = maths::to_float(height - 1);
    switch (random.random_int(0, 3)) {
        case 0:
            rock.x = random.random_int(1, last_x);
            rock.y = 0;
            rock.vx = draw(random, speeds.top.vx);
            rock.vy = draw(random, speeds.top.vy);
            break;
        case 1:
            rock.x = 0;
            rock.y = random.random_int(1, last_y);
            rock.vy = draw(random, speeds.left.vy);
            rock.vx = draw(random, speeds.left.vx);
            break;
        case 2:
            rock.x = maths::round16(last_x);
            rock.y = random.random_int(1, last_y);
            rock.vy = draw(random, speeds.right.vy);
            rock.vx = draw(random, speeds.right.vx);
            break;
        default:
            rock.x = random.random_int(1, last_x);
            rock.y = maths::round16(last_y);
            rock.vy = draw(random, speeds.bottom.vy);
            rock.vx = draw(random, speeds.bottom.vx);
            break;
    }
    rock.spin = random.random_single(0.01, 0.5);
}

} // namespace game
