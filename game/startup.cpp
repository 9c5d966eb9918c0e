#include <optional>
#include <string>

#include "game/form1.h"
#include "maths/sixteen_bit.h"

namespace game {

void Form1::Load() {
    particles.assign(1, Particle{});
    objects.assign(11, Space_object{});

    Space_object& craft = objects[0];
    craft.x = maths::round16(Width() / 2.0f);
    craft.y = maths::round16(Height() / 2.0f);
    craft.angle = 270.0f;

    lives = 3;
    redraw_points();
    can_fire = kTrue;

    build_outline(0, load_outline("ship.txt"), 200);
    const std::vector<Outline_segment> rock_outline = load_outline("asteroid.txt");

    rock_count = 10;
    objects.resize(static_cast<std::size_t>(rock_count) + 1);
    for (int i = 1; i <= rock_count; ++i) {
        spawn_rock(i);
        build_outline(i, rock_outline, 350);
    }

    start_screen.centre_name_frame(Width(), Height());
}

// Rocks start on a random edge drifting into the field: from the top and
// left edges right and down, from the right edge left and down, from the
// bottom edge left and up.
void Form1::spawn_rock(int rock_index) {
    Space_object& rock = objects[static_cast<std::size_t>(rock_index)];
    const float w = Width();
    const float h = Height();
    switch (random.random_int(0, 3)) {
        case 0:
            rock.x = random.random_int(1, w - 1);
            rock.y = 0;
            rock.vx = random.random_int(10, 15);
            rock.vy = random.random_int(5, 10);
            break;
        case 1:
            rock.x = 0;
            rock.y = random.random_int(1, h - 1);
            rock.vy = random.random_int(10, 15);
            rock.vx = random.random_int(5, 10);
            break;
        case 2:
            rock.x = maths::round16(w - 1);
            rock.y = random.random_int(1, h - 1);
            rock.vy = random.random_int(5, 10);
            rock.vx = random.random_int(-10, -5);
            break;
        default:
            rock.x = random.random_int(1, w - 1);
            rock.y = maths::round16(h - 1);
            rock.vy = random.random_int(-10, -5);
            rock.vx = random.random_int(-10, -5);
            break;
    }
    rock.spin = random.random_single(0.01, 0.5);
}

std::vector<Outline_segment> Form1::load_outline(const char* file_name) {
    const std::optional<std::string> text = read_outline_file(*this, file_name);
    if (!text) {
        return {};
    }
    const OutlineParse parse = parse_outline(*text);
    if (!parse.problem.empty()) {
        message_box(std::string(file_name) + ": " + parse.problem +
                    "; the outline keeps the records before it.");
    } else if (parse.records.empty()) {
        // Without a single record the craft or every rock is invisible; with
        // no rocks to hit, a game could never end.
        message_box(std::string(file_name) + " holds no outline. That outline is left empty.");
    }
    return parse.records;
}

void Form1::build_outline(int object_index, const std::vector<Outline_segment>& records,
                          std::int16_t radius) {
    Space_object& object = objects[static_cast<std::size_t>(object_index)];
    for (const Outline_segment& record : records) {
        // Element numbers are 16-bit: an outline that would need more line
        // elements than that keeps the segments that fit.
        if (vertex_count == INT16_MAX) {
            return;
        }
        ++object.segment_count;
        object.segments.resize(static_cast<std::size_t>(object.segment_count) + 1);
        Outline_segment& segment = object.segments[static_cast<std::size_t>(object.segment_count)];
        segment = record;
        object.radius = radius;
        if (object_index != 0) {
            object.size_flag = kFullSize;
        }
        ++vertex_count;
        Vertex.load(vertex_count);
        segment.vertex_index = vertex_count;
    }
}

} // namespace game
