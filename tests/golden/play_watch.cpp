#include "tests/golden/play_watch.h"

#include <algorithm>

#include "controls/hyperspace.h"

namespace golden {
namespace {

// Particles start with this much life; debris is launched after the frame's
// update, so it still has all of it when the step is over.
constexpr std::int16_t kFreshLife = 170;

} // namespace

PlayWatch::PlayWatch(game::Form1& form) : form_(form) {
    remember();
}

void PlayWatch::step() {
    const world::World& world = form_.world();
    const bool crashed = world.lives < lives_;
    if (crashed) {
        count_.lives_lost += lives_ - world.lives;
    }
    // A jump pays its cost at once; the recharge may add its share in the
    // same step.
    if (world.hyper_charge <=
        hyper_charge_ - controls::Hyperspace::kJumpCost + controls::Hyperspace::kChargePerTick) {
        ++count_.jumps;
    }

    sources_.resize(std::max(sources_.size(), world.particles.size()), Source::none);
    for (std::size_t k = 0; k < world.particles.size(); ++k) {
        const world::Particle before = k < particles_.size() ? particles_[k] : world::Particle{};
        const world::Particle& now = world.particles[k];
        const bool was_live = before.active != world::kFalse;
        const bool is_live = now.active != world::kFalse;
        if (is_live && (!was_live || now.life > before.life)) {
            sources_[k] = crashed && now.life == kFreshLife ? Source::debris : Source::shot;
        }
        // A particle that dies with life to spare was used up on a rock.
        const bool hit = was_live && !is_live && before.life > before.decay;
        if (hit && sources_[k] == Source::debris) {
            ++count_.debris_hits;
        }
    }

    if (world.points > points_) {
        for (std::size_t j = 1; j < rock_sizes_.size() && j < world.objects.size(); ++j) {
            const std::uint8_t size = world.objects[j].size_flag;
            if (rock_sizes_[j] == world::kFullSize && size == world::kShrunk) {
                ++count_.full_size_rocks_shot;
            } else if (rock_sizes_[j] == world::kShrunk && size == world::kFullSize) {
                ++count_.small_rocks_shot;
            }
        }
    }
    remember();
}

void PlayWatch::remember() {
    const world::World& world = form_.world();
    points_ = world.points;
    lives_ = world.lives;
    hyper_charge_ = world.hyper_charge;
    rock_sizes_.clear();
    for (const world::Space_object& object : world.objects) {
        rock_sizes_.push_back(object.size_flag);
    }
    particles_ = world.particles;
}

} // namespace golden
