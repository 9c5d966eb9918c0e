#include "game/form1.h"
#include "maths/maths.h"
#include "maths/rounding_point.h"

namespace game {
namespace {

// One end of a segment: the centre plus the rotated radius, the product and
// the sum each rounded to double before the single-precision line takes it.
float end_coordinate(std::int16_t centre, double direction, std::int16_t radius) {
    return maths::to_float(maths::to_double(centre + maths::to_double(direction * radius)));
}

} // namespace

// Moves every line of the object's outline to its place and turns the object
// by its spin once per segment, so a spinning rock's segments each lie a
// little further round than the one before.
void Form1::draw_object(int index) {
    world::Space_object& object = world_.objects[static_cast<std::size_t>(index)];
    for (int s = 1; s <= object.segment_count; ++s) {
        const world::Outline_segment& segment = object.segments[static_cast<std::size_t>(s)];
        platform::Line& line = Vertex_(segment.vertex_index);
        const float a = maths::to_float(static_cast<float>(segment.angle1) + object.angle);
        const float b = maths::to_float(static_cast<float>(segment.angle2) + object.angle);
        line.X1 = end_coordinate(object.x, maths::cos_deg(a), segment.radius1);
        line.Y1 = end_coordinate(object.y, maths::sin_deg(a), segment.radius1);
        line.X2 = end_coordinate(object.x, maths::cos_deg(b), segment.radius2);
        line.Y2 = end_coordinate(object.y, maths::sin_deg(b), segment.radius2);
        line.Visible = true;

        object.angle = maths::to_float(object.angle + object.spin);
        while (object.angle > 360.0f) {
            object.angle = maths::to_float(object.angle - 360.0f);
        }
        while (object.angle < 0.0f) {
            object.angle = maths::to_float(object.angle + 360.0f);
        }
    }
}

} // namespace game
