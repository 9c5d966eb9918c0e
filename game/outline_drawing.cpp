#include "game/form1.h"
#include "maths/maths.h"

namespace game {

// Moves every line of the object's outline to its place and turns the object
// by its spin once per segment, so a spinning rock's segments each lie a
// little further round than the one before.
void Form1::draw_object(int index) {
    world::Space_object& object = world_.objects[static_cast<std::size_t>(index)];
    for (int s = 1; s <= object.segment_count; ++s) {
        const world::Outline_segment& segment = object.segments[static_cast<std::size_t>(s)];
        platform::Line& line = Vertex_(segment.vertex_index);
        const float a = static_cast<float>(segment.angle1) + object.angle;
        const float b = static_cast<float>(segment.angle2) + object.angle;
        line.X1 = static_cast<float>(object.x + maths::cos_deg(a) * segment.radius1);
        line.Y1 = static_cast<float>(object.y + maths::sin_deg(a) * segment.radius1);
        line.X2 = static_cast<float>(object.x + maths::cos_deg(b) * segment.radius2);
        line.Y2 = static_cast<float>(object.y + maths::sin_deg(b) * segment.radius2);
        line.Visible = true;

        object.angle += object.spin;
        while (object.angle > 360.0f) {
            object.angle -= 360.0f;
        }
        while (object.angle < 0.0f) {
            object.angle += 360.0f;
        }
    }
}

} // namespace game
