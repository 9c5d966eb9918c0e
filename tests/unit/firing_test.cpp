/*
 * Checks when shots leave, what velocity they start with, and that they can still be fired while
 * the game is paused or over. The timing tests go through the key and the driver's clock, whereas
 * the velocity tests call fire_shot directly, which does not wait for the 400 ms gate. Shots are
 * particles, so firing is observed through the particle table.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/form.h"
#include "tests/unit/test_game.h"
#include "tests/unit/world_setup.h"

namespace {

using platform::key::kP;
using platform::key::kSpace;
using test::particle;

// Holds the fire key for `milliseconds`, sending the key-down again every
// `repeat_ms` as a keyboard's auto-repeat does (0: no repeat), and returns
// the moments, in milliseconds after the key went down, at which shots left.
std::vector<std::int64_t> hold_fire(test::TestGame& game, int milliseconds, int repeat_ms = 0) {
    std::vector<std::int64_t> shot_times;
    game.driver->key_down(kSpace);
    // Time moves one millisecond per pass so that each shot can be dated. Shots are noticed by
    // growth of particle_count, so one placed in a freed slot, which leaves the count alone, would
    // be missed.
    for (int ms = 1; ms <= milliseconds; ++ms) {
        if (repeat_ms != 0 && ms % repeat_ms == 0) {
            game.driver->key_down(kSpace);
        }
        const int before = game.form->world().particle_count;
        game.driver->advance_ms(1);
        for (int shot = before; shot < game.form->world().particle_count; ++shot) {
            shot_times.push_back(ms);
        }
    }
    game.driver->key_up(kSpace);
    return shot_times;
}

class FireKeyHeldForOneSecond : public ::testing::TestWithParam<int> {};

TEST_P(FireKeyHeldForOneSecond, GivesThreeShotsFourHundredMillisecondsApart) {
    test::TestGame game;
    const std::vector<std::int64_t> shots = hold_fire(game, 1000, GetParam());

    // A first shot by 16 ms and gaps of at most 416 ms put the third by 848 ms; a fourth would
    // need 1200 ms after the first, past the end of the hold.
    ASSERT_EQ(shots.size(), 3u);
    // The first tick of the fire timer comes 1/64 s after the key.
    EXPECT_LE(shots[0], 16);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        // 400 ms is 25.6 ticks of 15.625 ms, so a shot may have to wait for the tick after the
        // gate reopens: 400 + 15.625 rounds up to 416.
        const std::int64_t gap = shots[i] - shots[i - 1];
        EXPECT_GE(gap, 400);
        EXPECT_LE(gap, 416) << "at most one fire-timer tick after the gate reopens";
    }
}

INSTANTIATE_TEST_SUITE_P(KeyRepeat, FireKeyHeldForOneSecond, ::testing::Values(0, 33),
                         [](const auto& info) {
                             return info.param == 0 ? std::string("HeldDown")
                                                    : std::string("AutoRepeating");
                         });

TEST(Firing, TwoTapsWithinFourHundredMillisecondsGiveOneShot) {
    test::TestGame game;
    // A 20 ms tap outlasts the 15.625 ms tick, so it cannot fall between two. The second tap spans
    // 320 to 340 ms, while the gate is still shut.
    hold_fire(game, 20);
    game.driver->advance_ms(300);
    hold_fire(game, 20);
    EXPECT_EQ(game.form->world().particle_count, 1);

    // Released or not, the gate reopens 400 ms after the shot.
    game.driver->advance_ms(80);
    hold_fire(game, 20);
    EXPECT_EQ(game.form->world().particle_count, 2);
}

struct MuzzleCase {
    float angle;
    int vx;
    int vy;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// MuzzleCase.
void PrintTo(const MuzzleCase& c, std::ostream* out) {
    *out << "heading " << c.angle << " degrees";
}

class MuzzleVelocity : public ::testing::TestWithParam<MuzzleCase> {};

TEST_P(MuzzleVelocity, FromRestFollowsTheHeadingAtFortyTwips) {
    test::TestGame game;
    world::Space_object& craft = game.craft();
    craft.angle = GetParam().angle;
    craft.x = 1234;
    craft.y = 2345;

    game.form->fire_shot();

    const world::Particle& shot = particle(*game.form, 1);
    EXPECT_EQ(shot.vx, GetParam().vx);
    EXPECT_EQ(shot.vy, GetParam().vy);
    EXPECT_EQ(shot.x, 1234);
    EXPECT_EQ(shot.y, 2345);
    EXPECT_EQ(shot.life, 170);
    EXPECT_EQ(shot.decay, 1);
    EXPECT_EQ(shot.active, world::kTrue);
    EXPECT_EQ(shot.red, 255);
    EXPECT_EQ(shot.green, 255);
    EXPECT_EQ(shot.blue, 255);
}

INSTANTIATE_TEST_SUITE_P(Headings, MuzzleVelocity,
                         ::testing::Values(MuzzleCase{0, 40, 0}, MuzzleCase{90, 0, 40},
                                           MuzzleCase{180, -40, 0}, MuzzleCase{270, 0, -40}));

TEST(Firing, CraftVelocityIsCarriedOnlyByShotsInNewSlots) {
    test::TestGame game;
    test::calm_rocks(*game.form);
    world::Space_object& craft = game.craft();
    craft.angle = 0;
    craft.vx = 7;
    craft.vy = -3;

    game.form->fire_shot();
    EXPECT_EQ(particle(*game.form, 1).vx, 47);
    EXPECT_EQ(particle(*game.form, 1).vy, -3);

    // Retiring this shot frees one slot, and the next shot lands in slot 0 with the bare 40, 0.
    // The shot after that finds none free and opens slot 2 with 40 + 7 = 47 and 0 - 3 = -3.
    particle(*game.form, 1).life = 0;
    game.form->update_particles();
    game.form->fire_shot();
    ASSERT_EQ(particle(*game.form, 0).active, world::kTrue);
    EXPECT_EQ(particle(*game.form, 0).vx, 40);
    EXPECT_EQ(particle(*game.form, 0).vy, 0);

    game.form->fire_shot();
    EXPECT_EQ(particle(*game.form, 2).vx, 47);
    EXPECT_EQ(particle(*game.form, 2).vy, -3);
}

TEST(Firing, WorksWhilePausedButShotsStayPutAndUndrawn) {
    test::TestGame game;
    game.start_play();
    test::calm_rocks(*game.form);
    game.driver->press(kP);
    ASSERT_EQ(game.form->world().paused, world::kTrue);

    EXPECT_EQ(hold_fire(game, 1000).size(), 3u);
    game.driver->advance_ms(1000);

    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(particle(*game.form, slot).x, game.craft().x);
        EXPECT_EQ(particle(*game.form, slot).y, game.craft().y);
    }
    EXPECT_EQ(game.form->refresh_count(), 0u);
    EXPECT_TRUE(test::plotted(*game.form).empty());

    game.driver->press(kP);
    game.driver->advance_ms(40);
    EXPECT_EQ(test::plotted(*game.form).size(), 3u);
    EXPECT_LT(particle(*game.form, 1).y, game.craft().y) << "shots move again once play resumes";
}

TEST(Firing, WorksAfterGameOverThoughNothingMovesTheShots) {
    test::TestGame game;
    game.start_play();
    test::calm_rocks(*game.form);
    game.form->end_game();
    game.driver->advance_ms(20);
    // Shots still leave with this timer off, because the fire key is served by another timer.
    ASSERT_FALSE(game.form->Update_craft_timer().enabled());

    EXPECT_EQ(hold_fire(game, 1000).size(), 3u);
    game.driver->advance_ms(1000);
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(particle(*game.form, slot).x, game.craft().x);
        EXPECT_EQ(particle(*game.form, slot).y, game.craft().y);
    }
}

} // namespace
