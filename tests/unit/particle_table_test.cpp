/*
 * Checks how the particle table hands out, frees and reuses its slots. Slot 0 exists from the
 * start but is inactive and not counted as free, so there is one inactive slot more than
 * `free_particles` says. A new particle takes the lowest inactive slot while that count is above
 * zero, and otherwise the table grows by one. The single tests follow this rule step by step, and
 * a long random run checks it after each step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <random>
#include <vector>

#include "tests/unit/test_game.h"
#include "tests/unit/world_setup.h"

namespace {

using test::particle;

class ParticleTable : public ::testing::Test {
protected:
    void SetUp() override { test::calm_rocks(form()); }
    game::Form1& form() { return *game.form; }

    // Lets the particles in `slots` run out of time in the next update.
    void expire(std::initializer_list<int> slots) {
        // With life at 0, the update takes these particles to -1 and frees them together. The
        // other particles also age and move by one update.
        for (int slot : slots) {
            particle(form(), slot).life = 0;
        }
        form().update_particles();
    }
    // Creates particles until the table holds slots 1..count.
    void fill_to(int count) {
        // `particle_count` is the highest slot number in use so far and does not fall when a
        // particle dies. From a fresh table, slot 0 stays unused here because nothing has been
        // freed yet.
        while (form().world().particle_count < count) {
            test::add_particle(form(), 2000, 2000);
        }
    }

    test::TestGame game;
};

TEST_F(ParticleTable, FirstParticleGoesToNewSlotOne) {
    ASSERT_EQ(form().world().particles.size(), 1u);
    ASSERT_EQ(form().world().particle_count, 0);
    ASSERT_EQ(form().world().free_particles, 0);

    form().fire_shot();

    EXPECT_EQ(form().world().particle_count, 1);
    ASSERT_EQ(form().world().particles.size(), 2u);
    EXPECT_EQ(particle(form(), 1).active, world::kTrue);
    EXPECT_EQ(particle(form(), 0).active, world::kFalse);
}

TEST_F(ParticleTable, AfterTheFirstDeathSlotZeroIsReusedAndThenTheTableGrows) {
    form().fire_shot();
    expire({1});
    EXPECT_EQ(form().world().free_particles, 1);
    EXPECT_EQ(particle(form(), 1).active, world::kFalse);

    // Slots 0 and 1 are both inactive now, but just one counts as free. This shot takes slot 0 and
    // uses up that count, so the next shot grows the table to slot 2 although slot 1 is still
    // inactive.
    form().fire_shot();
    EXPECT_EQ(particle(form(), 0).active, world::kTrue) << "slot 0 is the lowest inactive one";
    EXPECT_EQ(particle(form(), 1).active, world::kFalse) << "the freed slot stays free";
    EXPECT_EQ(form().world().free_particles, 0);
    EXPECT_EQ(form().world().particle_count, 1);

    form().fire_shot();
    EXPECT_EQ(form().world().particle_count, 2);
    EXPECT_EQ(particle(form(), 2).active, world::kTrue);
    EXPECT_EQ(particle(form(), 1).active, world::kFalse);
}

TEST_F(ParticleTable, LowestInactiveSlotIsReusedWhicheverDiedFirst) {
    fill_to(5);
    expire({4});
    expire({2});
    ASSERT_EQ(form().world().free_particles, 2);

    // The initializers in braces run from left to right, so claims[0] is the first claim. Slots 0,
    // 2 and 4 are inactive with a free count of 2: the claims get 0 and 2, and then the table
    // grows to 6.
    const std::vector<world::World::ClaimedSlot> claims{test::add_particle(form(), 1, 1),
                                                        test::add_particle(form(), 1, 1),
                                                        test::add_particle(form(), 1, 1)};

    EXPECT_EQ(claims[0].index, 0);
    EXPECT_TRUE(claims[0].reused);
    EXPECT_EQ(claims[1].index, 2);
    EXPECT_TRUE(claims[1].reused);
    EXPECT_EQ(claims[2].index, 6);
    EXPECT_FALSE(claims[2].reused);
    EXPECT_EQ(particle(form(), 4).active, world::kFalse);
}

TEST_F(ParticleTable, BurstWithThreeFreedSlotsReusesThreeThenGrowsNine) {
    fill_to(6);
    expire({5, 2, 3});
    ASSERT_EQ(form().world().free_particles, 3);

    form().explode_at(4000, 3000);

    // Direction k (0, 30, ... 330 degrees) goes to the k-th slot claimed.
    const std::vector<int> claimed{0, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Three of the twelve pieces reuse slots 0, 2 and 3, and the other nine extend the table from
    // 6 to 15. Slot 5 is left as the one inactive slot.
    EXPECT_EQ(form().world().particle_count, 15);
    EXPECT_EQ(form().world().free_particles, 0);
    EXPECT_EQ(particle(form(), 5).active, world::kFalse);
    for (std::size_t k = 0; k < claimed.size(); ++k) {
        SCOPED_TRACE("direction " + std::to_string(k * 30));
        const world::Particle& debris = particle(form(), claimed[k]);
        const double heading = static_cast<double>(k) * 30 * std::numbers::pi / 180;
        EXPECT_EQ(debris.active, world::kTrue);
        EXPECT_EQ(debris.x, 4000);
        // For k = 1 the heading is 30 degrees, so vx is 17.32 rounded to 17 and vy is 10.
        EXPECT_EQ(debris.vx, std::lround(20 * std::cos(heading)));
        EXPECT_EQ(debris.vy, std::lround(20 * std::sin(heading)));
    }
}

TEST_F(ParticleTable, ReusedSlotKeepsItsPreviousPositionUntilItsFirstUpdate) {
    test::add_particle(form(), 1000, 1000, 30, 0);
    test::add_particle(form(), 2000, 2000);
    expire({1, 2});
    // The particle has moved on to 1030, but `prev_x` holds where it stood before that update.
    ASSERT_FLOAT_EQ(particle(form(), 1).prev_x, 1000);
    ASSERT_FLOAT_EQ(particle(form(), 1).prev_y, 1000);

    // This claim uses up slot 0, so that the next one lands in slot 1, whose old position is being
    // watched.
    ASSERT_EQ(test::add_particle(form(), 10, 10).index, 0);
    ASSERT_EQ(test::add_particle(form(), 5000, 4000).index, 1);
    EXPECT_FLOAT_EQ(particle(form(), 1).prev_x, 1000);
    EXPECT_FLOAT_EQ(particle(form(), 1).prev_y, 1000);

    // The update stores the position before moving, which replaces the values left by the slot's
    // former particle.
    form().update_particles();
    EXPECT_FLOAT_EQ(particle(form(), 1).prev_x, 5000);
    EXPECT_FLOAT_EQ(particle(form(), 1).prev_y, 4000);
}

// Shots, bursts, rock hits and old age in a random mix: the table always
// holds exactly one inactive slot more than it counts as free.
TEST(ParticleTableRun, InactiveSlotsAlwaysNumberTheFreedCountPlusOne) {
    test::TestGame game;
    game::Form1& form = *game.form;
    // The seed is fixed, but the standard leaves the method of uniform_int_distribution open, so
    // the sequence can differ between standard libraries.
    std::mt19937 rng(2024);
    auto uniform = [&rng](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    for (int j = 1; j <= form.world().rock_count; ++j) {
        test::place_rock(form, j, static_cast<std::int16_t>(uniform(500, 9500)),
                         static_cast<std::int16_t>(uniform(500, 7000)));
    }

    int reuses = 0;
    for (int step = 0; step < 3000; ++step) {
        const int free_before = form.world().free_particles;
        const int count_before = form.world().particle_count;
        // Both bounds are inclusive, so a shot and a burst each come up in one step out of six and
        // an update in the other four.
        switch (uniform(0, 5)) {
            case 0: {
                world::Space_object& craft = form.world().objects[0];
                craft.x = static_cast<std::int16_t>(uniform(0, 10000));
                craft.y = static_cast<std::int16_t>(uniform(0, 7500));
                craft.vx = static_cast<std::int16_t>(uniform(-30, 30));
                craft.vy = static_cast<std::int16_t>(uniform(-30, 30));
                craft.angle = static_cast<float>(uniform(0, 359));
                form.fire_shot();
                break;
            }
            case 1:
                form.explode_at(static_cast<std::int16_t>(uniform(0, 10000)),
                                static_cast<std::int16_t>(uniform(0, 7500)));
                break;
            default: form.update_particles(); break;
        }
        // Counts the steps that filled freed slots without growing the table. A burst that does
        // both raises `particle_count` and is left out.
        if (form.world().free_particles < free_before &&
            form.world().particle_count == count_before) {
            ++reuses;
        }
        ASSERT_EQ(test::inactive_slots(form), form.world().free_particles + 1) << "step " << step;
    }
    // The run went through every way a slot changes hands.
    EXPECT_GT(reuses, 0);
    // Points above zero show that some particles were freed by hitting a rock and not by age.
    EXPECT_GT(form.world().points, 0);
}

} // namespace
