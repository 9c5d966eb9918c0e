#include <gtest/gtest.h>

#include <cmath>

#include "tests/unit/test_game.h"

namespace {

TEST(Startup, PlacesCraftAtHalfTheOuterSizeFacingUp) {
    test::TestGame game;
    const float w = game.form->Width();
    const float h = game.form->Height();
    EXPECT_EQ(game.craft().x, static_cast<int>(std::nearbyint(w / 2)));
    EXPECT_EQ(game.craft().y, static_cast<int>(std::nearbyint(h / 2)));
    EXPECT_FLOAT_EQ(game.craft().angle, 270.0f);
    EXPECT_EQ(game.form->vertex_count, 3 + 10 * 8);
    EXPECT_EQ(game.form->particle_count, 0);
    ASSERT_EQ(game.form->particles.size(), 1u);
    EXPECT_TRUE(game.driver->messages().empty());
}

} // namespace
