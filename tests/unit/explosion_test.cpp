/*
 * Checks what one blast leaves in the particle table, first on a fresh game and then on a table
 * with retired slots. Both tests compare the twelve new particles with the same list of bare
 * heading velocities. Freed slots are used up before the table grows, and the two routes treat the
 * craft's motion differently.
 */
#include <gtest/gtest.h>

#include <array>

#include "tests/unit/test_game.h"
#include "tests/unit/world_setup.h"

namespace {

using test::particle;

struct Velocity {
    int vx;
    int vy;
};

// Debris velocity for the headings 0, 30, ... 330 degrees, before any craft
// velocity is added.
constexpr std::array<Velocity, 12> kDebrisVelocity{{
    {20, 0},
    {17, 10},
    {10, 17},
    {0, 20},
    {-10, 17},
    {-17, 10},
    {-20, 0},
    {-17, -10},
    {-10, -17},
    {0, -20},
    {10, -17},
    {17, -10},
}};

TEST(Explosion, FromRestAppendsTwelveWhiteParticlesInHeadingOrder) {
    test::TestGame game;
    game::Form1& form = *game.form;

    form.explode_at(500, 300);

    // A fresh table hands out slot 1 first, so heading k sits in slot k + 1. The assertion ends
    // the test before the loop reads slots that were not filled.
    ASSERT_EQ(form.world().particle_count, 12);
    EXPECT_EQ(form.world().free_particles, 0);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE("heading " + std::to_string(k * 30));
        const world::Particle& debris = particle(form, k + 1);
        EXPECT_EQ(debris.x, 500);
        EXPECT_EQ(debris.y, 300);
        EXPECT_EQ(debris.vx, kDebrisVelocity[static_cast<std::size_t>(k)].vx);
        EXPECT_EQ(debris.vy, kDebrisVelocity[static_cast<std::size_t>(k)].vy);
        EXPECT_EQ(debris.red, 255);
        EXPECT_EQ(debris.green, 255);
        EXPECT_EQ(debris.blue, 255);
        EXPECT_EQ(debris.life, 170);
        EXPECT_EQ(debris.decay, 1);
        EXPECT_EQ(debris.active, world::kTrue);
    }
}

TEST(Explosion, ReusedSlotsGetTheBareHeadingAndNewSlotsAddTheCraftVelocity) {
    test::TestGame game;
    game::Form1& form = *game.form;
    test::calm_rocks(form);
    for (int i = 0; i < 5; ++i) {
        test::add_particle(form, 3000, 3000);
    }
    // Particles with no life left are retired by the update below, which brings free_particles to
    // 5 before the blast.
    for (int slot = 1; slot <= 5; ++slot) {
        particle(form, slot).life = 0;
    }
    form.update_particles();
    ASSERT_EQ(form.world().free_particles, 5);
    game.craft().vx = 12;
    game.craft().vy = -4;

    form.explode_at(500, 300);

    // Headings 0..120 reuse slots 0..4; slot 5 stays free; 150..330 grow
    // the table to slots 6..12.
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE("heading " + std::to_string(k * 30));
        const bool reused = k < 5;
        const world::Particle& debris = particle(form, reused ? k : k + 1);
        const Velocity& bare = kDebrisVelocity[static_cast<std::size_t>(k)];
        EXPECT_EQ(debris.active, world::kTrue);
        EXPECT_EQ(debris.vx, bare.vx + (reused ? 0 : 12));
        EXPECT_EQ(debris.vy, bare.vy + (reused ? 0 : -4));
    }
    // Slot 6 holds heading 150, the first one appended: -17 + 12 = -5 and 10 - 4 = 6.
    EXPECT_EQ(particle(form, 6).vx, -5);
    EXPECT_EQ(particle(form, 6).vy, 6);
    EXPECT_EQ(particle(form, 5).active, world::kFalse);
    EXPECT_EQ(form.world().particle_count, 12);
    EXPECT_EQ(form.world().free_particles, 0);
}

} // namespace
