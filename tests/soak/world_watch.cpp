/*
 * Hooks into a game form's frame timer and tests the form's world against the rules it should
 * keep, returning the first broken one as text or an empty string when they hold. The constructor
 * wraps the timer's handler, so every frame tick ends in after_tick(), which records what can't be
 * read back later: the window size the tick worked with, how many ticks began with the game
 * already over, and the verdict on the score file. check() then reads the live world together with
 * those records. It can be called between any two events, since its bounds allow for a resize that
 * no moving tick has yet seen.
 */
#include "tests/soak/world_watch.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/printable_text.h"
#include "scores/game_stuff.h"

namespace soak {
namespace {

// Highest life a live particle may have; check_particles() also accepts 0 as live.
constexpr std::int16_t kShotLife = 170;
constexpr std::int16_t kCraftRadius = 200;
constexpr std::int16_t kRockRadius = 350;
constexpr std::int16_t kShrunkRockRadius = 175;
constexpr int kFastestRockSpeed = 40;

// The wrap sends a position that left on the left or top to the window's
// size rounded to a whole number of twips.
struct Extent {
    double width;
    double height;
};

// A width of 4499.6 becomes 4500, so an object wrapped to 4500 passes the inclusive test in
// inside(), where the raw width would reject it.
Extent rounded(float width, float height) {
    return {std::nearbyint(width), std::nearbyint(height)};
}

std::string at(const char* what, std::size_t index) {
    return std::string(what) + " " + std::to_string(index) + ": ";
}

bool inside(int x, int y, const Extent& extent) {
    return x >= 0 && x <= extent.width && y >= 0 && y <= extent.height;
}

std::string outside(int x, int y, const Extent& extent) {
    std::ostringstream text;
    text << "at (" << x << ", " << y << "), outside 0.." << extent.width << " x 0.."
         << extent.height;
    return text.str();
}

} // namespace

// The handler is moved into the wrapper, which calls it exactly once per tick. The wrapper
// captures this, so the watch must stay at its address and outlive any further ticks of the form.
WorldWatch::WorldWatch(game::Form1& form)
    : form_(form), bound_width_(form.Width()), bound_height_(form.Height()) {
    auto tick = std::move(form_.Update_craft_timer().on_tick);
    form_.Update_craft_timer().on_tick = [this, tick = std::move(tick)] {
        // Both flags are read before the handler runs, because the tick itself may change them and
        // after_tick() needs the state the tick started from.
        const bool moved = form_.world().paused == world::kFalse;
        const bool was_over = form_.world().game_over != world::kFalse;
        tick();
        after_tick(moved, was_over);
    };
}

void WorldWatch::after_tick(bool moved, bool was_over) {
    ++frame_ticks_;
    // Only a tick that began unpaused sets the bounds to the current size, which may shrink them.
    // A tick while paused leaves them alone, as objects may still lie where a larger window put
    // them.
    if (moved) {
        bound_width_ = form_.Width();
        bound_height_ = form_.Height();
    }
    // This counts ticks that started with the game over, so the tick during which the game ends is
    // not among them. The file is read after the handler has run, and the verdict is kept for
    // check().
    if (was_over) {
        ++ticks_after_game_over_;
        score_file_problem_ = check_score_file();
    }
}

std::string WorldWatch::check() {
    // Bounds only grow here. If a 9000 wide window shrinks to 6000, objects at 8000 still pass
    // until a moving tick resets the bound to 6000.
    bound_width_ = std::max(bound_width_, form_.Width());
    bound_height_ = std::max(bound_height_, form_.Height());
    // All four checks run before the loop starts; their order only decides which problem is
    // reported first.
    for (const std::string& problem :
         {check_particles(), check_objects(), check_outlines(), check_counters()}) {
        if (!problem.empty()) {
            return problem;
        }
    }
    return score_file_problem_;
}

// Every slot ever claimed stays in the table; the untouched or reused slot 0
// is the one inactive slot that the free count leaves out.
std::string WorldWatch::check_particles() const {
    const std::vector<world::Particle>& particles = form_.world().particles;
    const Extent extent = rounded(bound_width_, bound_height_);
    // The sign is tested before the cast: a count of -1 would turn into the largest size_t, and
    // adding 1 would wrap to 0 and match an empty table.
    if (form_.world().particle_count < 0 ||
        particles.size() != static_cast<std::size_t>(form_.world().particle_count) + 1) {
        return "particle table holds " + std::to_string(particles.size()) +
               " slots for particle_count " + std::to_string(form_.world().particle_count);
    }
    int inactive = 0;
    for (std::size_t k = 0; k < particles.size(); ++k) {
        const world::Particle& particle = particles[k];
        if (!inside(particle.x, particle.y, extent)) {
            return at("particle", k) + outside(particle.x, particle.y, extent);
        }
        if (particle.active != world::kFalse) {
            if (particle.life < 0 || particle.life > kShotLife || particle.decay != 1) {
                return at("particle", k) + "live with life " + std::to_string(particle.life) +
                       " and decay " + std::to_string(particle.decay);
            }
        } else {
            ++inactive;
            if (particle.life > 0 || particle.life < -10) {
                return at("particle", k) + "inactive with life " + std::to_string(particle.life);
            }
        }
    }
    // With particle_count 4 there are 5 slots; if 2 are live, 3 are inactive and free_particles
    // must be 2.
    if (inactive != form_.world().free_particles + 1) {
        return std::to_string(inactive) + " inactive particle slots but free_particles is " +
               std::to_string(form_.world().free_particles);
    }
    return {};
}

std::string WorldWatch::check_objects() const {
    const std::vector<world::Space_object>& objects = form_.world().objects;
    const Extent extent = rounded(bound_width_, bound_height_);
    if (form_.world().rock_count != 10 || objects.size() != 11) {
        return "objects table of " + std::to_string(objects.size()) + " for rock_count " +
               std::to_string(form_.world().rock_count);
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const world::Space_object& object = objects[i];
        const char* kind = i == 0 ? "craft" : "rock";
        if (!inside(object.x, object.y, extent)) {
            return at(kind, i) + outside(object.x, object.y, extent);
        }
        // NaN makes every comparison false, so it would slip through the range test on angle and
        // spin further down.
        if (!std::isfinite(object.angle) || !std::isfinite(object.spin)) {
            return at(kind, i) + "angle or spin is not finite";
        }
        if (i == 0) {
            // An object without segments must have radius 0, the craft and the rocks alike.
            const std::int16_t radius = object.segment_count == 0 ? 0 : kCraftRadius;
            if (object.radius != radius || object.spin != 0) {
                return at(kind, i) + "radius " + std::to_string(object.radius) + ", spin " +
                       std::to_string(object.spin);
            }
            continue;
        }
        // Must come before shrunk is derived, which would take any unknown flag for full size.
        if (object.size_flag != world::kFullSize && object.size_flag != world::kShrunk) {
            return at(kind, i) + "size_flag " + std::to_string(object.size_flag);
        }
        const bool shrunk = object.size_flag == world::kShrunk;
        const std::int16_t radius =
            object.segment_count == 0 ? 0 : (shrunk ? kShrunkRockRadius : kRockRadius);
        if (object.radius != radius) {
            return at(kind, i) + "radius " + std::to_string(object.radius) +
                   (shrunk ? " when shrunk" : " at full size");
        }
        // The limit holds for each axis by itself, so (40, 40) passes.
        if (std::abs(object.vx) > kFastestRockSpeed || std::abs(object.vy) > kFastestRockSpeed) {
            return at(kind, i) + "velocity (" + std::to_string(object.vx) + ", " +
                   std::to_string(object.vy) + ")";
        }
        if (object.angle < 0 || object.angle > 360 || object.spin < 0.01f || object.spin > 0.7f) {
            return at(kind, i) + "angle " + std::to_string(object.angle) + ", spin " +
                   std::to_string(object.spin);
        }
    }
    return {};
}

// Line elements are handed out in order, craft first, then rock after rock,
// one per segment, and every rock gets the same outline while elements last.
std::string WorldWatch::check_outlines() const {
    const std::vector<world::Space_object>& objects = form_.world().objects;
    // Numbering starts at 1 and runs on across objects: if the craft has 3 segments, they use
    // elements 1 to 3 and rock 1 starts at 4.
    int next_vertex = 1;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const world::Space_object& object = objects[i];
        if (object.segment_count < 0 ||
            object.segments.size() != static_cast<std::size_t>(object.segment_count) + 1) {
            return at("object", i) + std::to_string(object.segments.size()) +
                   " segment slots for segment_count " + std::to_string(object.segment_count);
        }
        for (int s = 1; s <= object.segment_count; ++s, ++next_vertex) {
            const int vertex = object.segments[static_cast<std::size_t>(s)].vertex_index;
            if (vertex != next_vertex) {
                return at("object", i) + "segment " + std::to_string(s) + " draws with element " +
                       std::to_string(vertex) + ", expected " + std::to_string(next_vertex);
            }
        }
        // Rock 1 is the reference for the later rocks. Once vertex_count reaches INT16_MAX the
        // elements have run out, and a rock may have fewer segments.
        if (i > 1 && form_.world().vertex_count < INT16_MAX &&
            object.segment_count != objects[1].segment_count) {
            return at("rock", i) + std::to_string(object.segment_count) +
                   " segments where rock 1 has " + std::to_string(objects[1].segment_count);
        }
    }
    // next_vertex is one past the last element used, so next_vertex - 1 is the total of segments.
    // The control array holds one element more, the element 0 that no segment uses.
    if (next_vertex - 1 != form_.world().vertex_count ||
        form_.Vertex().count() != form_.world().vertex_count + 1) {
        return "vertex_count " + std::to_string(form_.world().vertex_count) + " with " +
               std::to_string(next_vertex - 1) + " segments and " +
               std::to_string(form_.Vertex().count()) + " line elements";
    }
    return {};
}

std::string WorldWatch::check_counters() const {
    const bool over = form_.world().game_over != world::kFalse;
    // Zero lives is still a running game; game_over must be set exactly when lives is negative.
    if (form_.world().lives > 3 || over != (form_.world().lives < 0)) {
        return "lives " + std::to_string(form_.world().lives) + " with game_over " +
               std::to_string(form_.world().game_over);
    }
    // Points must be even, with INT16_MAX (32767) as the one odd total accepted.
    if (form_.world().points < 0 ||
        (form_.world().points % 2 != 0 && form_.world().points != INT16_MAX)) {
        return "points " + std::to_string(form_.world().points);
    }
    const std::int16_t charge = form_.world().hyper_charge;
    if (charge < 0 || charge > controls::Hyperspace::kFullCharge) {
        return "hyper_charge " + std::to_string(charge);
    }
    if ((form_.world().paused != world::kFalse) != form_.options().options_menu.Visible) {
        return "paused is " + std::to_string(form_.world().paused) + " with the options menu " +
               (form_.options().options_menu.Visible ? "shown" : "hidden");
    }
    // One such tick is expected, the one that stops the timers; a second means the frame timer
    // kept running.
    if (ticks_after_game_over_ > 1) {
        return "the frame tick ran " + std::to_string(ticks_after_game_over_) +
               " times after game over";
    }
    // The options menu may show GAME OVER between the collision that ends the
    // game and the tick that stops it, but never before the end.
    const bool over_screen = ticks_after_game_over_ == 1;
    // After the game-over tick the screen must show; before the game is over it must not. In
    // between, either is accepted.
    const bool shows_over = form_.start_screen().Game_over.Visible;
    if ((over_screen && !shows_over) || (shows_over && !over)) {
        return std::string("GAME OVER is ") + (shows_over ? "shown" : "hidden") +
               " with game_over " + std::to_string(form_.world().game_over) + " and " +
               std::to_string(ticks_after_game_over_) + " game-over ticks";
    }
    if (over_screen &&
        (form_.Update_craft_timer().enabled() || form_.draw_particles_timer().enabled() ||
         form_.hyperspace().Hyperspace_recharge.enabled())) {
        return "a game timer still runs after the game-over tick";
    }
    return {};
}

// One game, one entry: "name,score:" and a line end, the name as the name
// box shows it, whatever the player typed. The game-over tick
// still moves particles after the save, so the score may have grown since.
std::string WorldWatch::check_score_file() const {
    // Binary mode keeps the "\r\n" as written on every platform, so the offsets below count both
    // characters.
    std::ifstream file(scores::kScoreFileName, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    const std::string text = content.str();
    const std::string head = platform::one_line_field(form_.start_screen().Name_box.Text) + ",";
    // In "Ann,120:\r\n", 10 characters long, the first line-end character must be at 8. An empty
    // text also returns here, because size() - 2 wraps to a value other than npos.
    if (text.find_first_of("\r\n") != text.size() - 2) {
        return "score file holds more than one line: \"" + platform::printable(text) + "\"";
    }
    const std::string tail = ":\r\n";
    // The length is tested first, leaving room for at least one digit and keeping the tail's
    // offset from wrapping below zero.
    if (text.size() < head.size() + tail.size() + 1 || text.compare(0, head.size(), head) != 0 ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0) {
        return "score file holds \"" + text + "\"";
    }
    const std::string score = text.substr(head.size(), text.size() - head.size() - tail.size());
    // Digits only and at most five of them are checked before std::stoi, so it can neither throw
    // nor overflow an int.
    if (score.find_first_not_of("0123456789") != std::string::npos || score.size() > 5 ||
        std::stoi(score) > form_.world().points) {
        return "score file holds \"" + text + "\" with " + std::to_string(form_.world().points) +
               " points";
    }
    return {};
}

} // namespace soak
