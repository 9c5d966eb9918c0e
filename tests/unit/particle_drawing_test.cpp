/*
 * Checks when the window repaints and which points it then shows. Particles are put in the table
 * or freed by direct calls, the headless driver moves the clock, and the plotted points and the
 * refresh count are read back. The plot is a snapshot: a change in the table shows up at the next
 * 40 ms drawing, not before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/form.h"
#include "tests/unit/test_game.h"
#include "tests/unit/world_setup.h"

namespace {

using test::particle;

// The live particles as the window should show them, in table order.
std::vector<platform::PlottedPoint> expected_points(game::Form1& form) {
    std::vector<platform::PlottedPoint> points;
    for (const world::Particle& p : form.world().particles) {
        if (p.active != world::kFalse) {
            points.push_back({static_cast<float>(p.x), static_cast<float>(p.y), 255, 255, 255});
        }
    }
    return points;
}

void expect_points(const std::vector<platform::PlottedPoint>& actual,
                   const std::vector<platform::PlottedPoint>& expected) {
    // Fatal, so that the loop never indexes past the end of `expected`; it leaves this helper, not
    // the calling test.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y);
        EXPECT_EQ(actual[i].red, expected[i].red);
        EXPECT_EQ(actual[i].green, expected[i].green);
        EXPECT_EQ(actual[i].blue, expected[i].blue);
    }
}

class ParticleDrawing : public ::testing::Test {
protected:
    void SetUp() override { test::calm_rocks(form()); }
    game::Form1& form() { return *game.form; }

    test::TestGame game;
};

TEST_F(ParticleDrawing, NothingIsDrawnBeforeTheFirstParticle) {
    game.driver->advance_ms(2000);
    EXPECT_EQ(form().refresh_count(), 0u);
    EXPECT_TRUE(test::plotted(form()).empty());
}

TEST_F(ParticleDrawing, EveryFortyMillisecondsRepaintsAndPlotsEachLiveParticleInWhite) {
    game.craft().x = 1500;
    game.craft().y = 2500;
    form().fire_shot();
    form().explode_at(4000, 3000);
    // A life of 0 drops below zero in the next update, which frees the slot.
    particle(form(), 5).life = 0;
    form().update_particles();
    ASSERT_EQ(particle(form(), 5).active, world::kFalse);
    const std::vector<platform::PlottedPoint> live = expected_points(form());
    // The shot takes slot 1 and the burst of twelve takes slots 2 to 13; without the freed slot 5,
    // 13 - 1 = 12 remain.
    ASSERT_EQ(live.size(), 12u) << "slot 0 and the freed slot 5 are not live";

    game.driver->advance_ms(39);
    EXPECT_EQ(form().refresh_count(), 0u);
    game.driver->advance_ms(1);
    EXPECT_EQ(form().refresh_count(), 1u);
    expect_points(test::plotted(form()), live);

    // Ten more periods of 40 ms make 1 + 10 = 11 repaints. The points stay the same because
    // nothing calls update_particles in between.
    game.driver->advance_ms(400);
    EXPECT_EQ(form().refresh_count(), 11u);
    expect_points(test::plotted(form()), live);
}

TEST_F(ParticleDrawing, FreedParticlesVanishAtTheNextDrawingWhileRepaintsGoOn) {
    const int slot = test::add_particle(form(), 700, 800).index;
    game.driver->advance_ms(40);
    ASSERT_EQ(test::plotted(form()).size(), 1u);

    particle(form(), slot).life = 0;
    form().update_particles();
    EXPECT_EQ(test::plotted(form()).size(), 1u) << "not erased before the next drawing";

    game.driver->advance_ms(40);
    EXPECT_TRUE(test::plotted(form()).empty());
    EXPECT_EQ(form().refresh_count(), 2u);
    game.driver->advance_ms(400);
    // Once a first particle has existed, repaints keep their pace even with none left alive: 2 +
    // 10 = 12.
    EXPECT_EQ(form().refresh_count(), 12u);
}

TEST_F(ParticleDrawing, NothingIsRepaintedOrPlottedWhilePaused) {
    test::add_particle(form(), 700, 800);
    game.driver->advance_ms(40);
    ASSERT_EQ(form().refresh_count(), 1u);

    game.driver->press(platform::key::kP);
    // Added during the pause, this particle must stay out of the plot until the first drawing
    // after the second key press.
    test::add_particle(form(), 900, 1000);
    game.driver->advance_ms(400);
    EXPECT_EQ(form().refresh_count(), 1u);
    ASSERT_EQ(test::plotted(form()).size(), 1u) << "the last drawing stays";
    EXPECT_FLOAT_EQ(test::plotted(form())[0].x, 700);

    game.driver->press(platform::key::kP);
    game.driver->advance_ms(40);
    EXPECT_EQ(form().refresh_count(), 2u);
    EXPECT_EQ(test::plotted(form()).size(), 2u);
}

} // namespace
