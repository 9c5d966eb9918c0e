#include "game/form1.h"
#include "maths/sixteen_bit.h"

namespace game {

// Rocks are never destroyed: a full-size rock shrinks to half where it is and
// flies off faster; a small one comes back at once, full size, on an edge.
void Form1::hit_rock(int rock_index) {
    Space_object& rock = objects[static_cast<std::size_t>(rock_index)];
    const float w = Width();
    const float h = Height();

    if (rock.size_flag == kShrunk) {
        switch (random.random_int(0, 3)) {
            case 0:
                rock.y = 0;
                rock.x = random.random_int(1, w - 1);
                rock.vx = random.random_int(5, 10);
                rock.vy = random.random_int(0, 5);
                break;
            case 1:
                rock.x = 0;
                rock.y = random.random_int(1, h - 1);
                rock.vy = random.random_int(5, 10);
                rock.vx = random.random_int(0, 5);
                break;
            case 2:
                rock.x = maths::round16(w - 1);
                rock.y = random.random_int(1, h - 1);
                rock.vy = random.random_int(1, 5);
                rock.vx = random.random_int(-10, -5);
                break;
            default:
                rock.y = maths::round16(h - 1);
                rock.x = random.random_int(1, w - 1);
                rock.vy = random.random_int(-5, 5);
                rock.vx = random.random_int(-10, -5);
                break;
        }
        rock.size_flag = kFullSize;
        rock.radius = maths::saturate16(rock.radius * 2);
        for (Outline_segment& segment : rock.segments) {
            segment.radius1 = maths::saturate16(segment.radius1 * 2);
            segment.radius2 = maths::saturate16(segment.radius2 * 2);
        }
        rock.spin = random.random_single(0.01, 0.5);
        return;
    }

    rock.size_flag = kShrunk;
    for (Outline_segment& segment : rock.segments) {
        segment.radius1 = maths::round16(segment.radius1 / 2.0);
        segment.radius2 = maths::round16(segment.radius2 / 2.0);
    }
    rock.radius = maths::round16(rock.radius / 2.0);
    rock.vx = random.random_int(-40, 40);
    rock.vy = random.random_int(-40, 40);
    rock.spin = random.random_single(0.1, 0.7);
}

} // namespace game
