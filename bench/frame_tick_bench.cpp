// The cost of one frame tick in a busy moment of play: ten rocks of sixteen
// segments and two hundred live particles, against the 15.625 ms that a
// tick at 64 Hz may take.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/unit/test_game.h"

namespace {

constexpr double kFrameBudgetSeconds = 0.015625;
constexpr int kLiveParticles = 200;
constexpr int kRockSegments = 16;
// A particle this far from every rock's centre cannot reach it within one
// tick: rock radius, the fastest rock's and a shot's step, and some room.
constexpr double kClearOfRocks = 350 + 40 + 40 + 100;

// A jagged rock of kRockSegments segments, alternately 350 and 300 twips out.
std::string sixteen_segment_rock() {
    std::string text;
    for (int k = 0; k < kRockSegments; ++k) {
        const int from = k * 360 / kRockSegments;
        const int to = (k + 1) * 360 / kRockSegments;
        text += std::to_string(from) + (k % 2 == 0 ? ",350," : ",300,") + std::to_string(to) +
                (k % 2 == 0 ? ",300:" : ",350:");
    }
    return text;
}

bool clear_of_rocks(const game::Form1& form, int x, int y) {
    for (int j = 1; j <= form.world().rock_count; ++j) {
        const world::Space_object& rock = form.world().objects[static_cast<std::size_t>(j)];
        if (std::hypot(x - rock.x, y - rock.y) <= kClearOfRocks) {
            return false;
        }
    }
    return true;
}

// Shots spread over the field wherever no rock can catch them in the next
// tick, flying in every direction.
void launch_particles(game::Form1& form) {
    int placed = 0;
    for (int y = 600; y < 7000 && placed < kLiveParticles; y += 300) {
        for (int x = 600; x < 10000 && placed < kLiveParticles; x += 300) {
            if (!clear_of_rocks(form, x, y)) {
                continue;
            }
            const world::World::ClaimedSlot slot = form.world().claim_particle_slot();
            world::Particle& particle =
                form.world().particles[static_cast<std::size_t>(slot.index)];
            const double heading = placed * 37.0;
            particle.x = static_cast<std::int16_t>(x);
            particle.y = static_cast<std::int16_t>(y);
            particle.vx = static_cast<std::int16_t>(std::lround(40 * std::cos(heading)));
            particle.vy = static_cast<std::int16_t>(std::lround(40 * std::sin(heading)));
            particle.red = particle.green = particle.blue = 255;
            particle.life = 170;
            particle.decay = 1;
            particle.active = world::kTrue;
            ++placed;
        }
    }
}

int live_particles(const game::Form1& form) {
    return static_cast<int>(
        std::count_if(form.world().particles.begin(), form.world().particles.end(),
                      [](const world::Particle& particle) { return particle.active != 0; }));
}

// What a tick without hits changes: where things are and how rocks are turned.
struct Motion {
    std::vector<world::Particle> particles;
    std::vector<world::Space_object> objects;
};

void restore(game::Form1& form, const Motion& start) {
    std::copy(start.particles.begin(), start.particles.end(), form.world().particles.begin());
    for (std::size_t i = 0; i < start.objects.size(); ++i) {
        form.world().objects[i].x = start.objects[i].x;
        form.world().objects[i].y = start.objects[i].y;
        form.world().objects[i].angle = start.objects[i].angle;
    }
}

// Every iteration plays the same tick from the same world, so the workload
// stays two hundred live particles however long the benchmark runs; putting
// the world back costs a copy of the particle table, a small part of a tick.
// With frame_hash:1 the tick also folds the world's checksum into the frame
// hash, as it does while a demo records or replays: the two side by side
// give what recording adds to every frame.
void BM_FrameTick(benchmark::State& state) {
    const bool hashing = state.range(0) != 0;
    test::TestGame game(test::kShipOutline, sixteen_segment_rock());
    game.start_play();
    game::Form1& form = *game.form;
    launch_particles(form);
    const Motion start{form.world().particles, form.world().objects};

    form.update_particles();
    form.update_objects();
    if (live_particles(form) != kLiveParticles || form.world().points != 0 ||
        form.world().lives != 3) {
        state.SkipWithError("the benchmark's tick hit something; the workload would change");
        return;
    }

    for (auto _ : state) {
        restore(form, start);
        form.update_particles();
        form.update_objects();
        if (hashing) {
            form.fold_frame_hash(form.world().frame_hash);
        }
        benchmark::ClobberMemory();
    }

    state.counters["live_particles"] = live_particles(form);
    state.counters["rock_segments"] = form.world().objects[1].segment_count;
    // Seconds per tick over the budget: the share of a frame a tick takes,
    // printed with SI prefixes (900u is 0.09 %).
    state.counters["budget_fraction"] =
        benchmark::Counter(kFrameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameTick)->ArgName("frame_hash")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
