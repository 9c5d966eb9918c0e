#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/form1.h"
#include "platform/form.h"
#include "tests/unit/test_game.h"
#include "tests/unit/world_setup.h"

namespace {

using platform::kShortestPeriodUs;

// Timers due at the same instant fire in the game's listed order: the keys'
// timers, then the frame tick, then everything else.
TEST(TimerOrder, KeyDrivenTimersComeBeforeTheFrameTickThenTheRest) {
    EXPECT_EQ(std::vector<std::string_view>(game::kTimerOrder.begin(), game::kTimerOrder.end()),
              (std::vector<std::string_view>{
                  "left_timer", "right_timer", "Forward_timer", "back_timer", "actual_fire_timer",
                  "fire_timer", "Update_craft_timer", "FPS_timer", "draw_particles_timer",
                  "Hyperspace_recharge", "Flash_timer", "Flash_hyper_indicator", "copyright1"}));
}

// A name left in the list after its timer went would hide a renamed timer's
// place; every listed name is a timer the game has.
TEST(TimerOrder, ListsExactlyTheGamesTimers) {
    test::TestGame game;
    std::vector<std::string_view> names;
    for (const platform::Timer* timer : game.form->scheduler().timers()) {
        names.push_back(timer->name());
    }
    std::vector<std::string_view> listed(game::kTimerOrder.begin(), game::kTimerOrder.end());
    std::sort(names.begin(), names.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(names, listed);
}

// The turning timer and the frame tick share the clock's tick: the frame
// drawn at the first tick after Left goes down already shows the turn.
TEST(TimerOrder, TheFrameDrawnAtTheFirstTickAfterAKeyShowsItsEffect) {
    test::TestGame game;
    game.start_play();
    test::calm_rocks(*game.form);
    game.driver->advance_us(3 * kShortestPeriodUs + 4000);
    const world::Space_object& craft = game.craft();
    const int nose = craft.segments.at(1).vertex_index;

    std::vector<float> angle_at_draw;
    std::vector<platform::Line> nose_at_draw;
    game.form->Update_craft_timer().on_tick = [&, tick = game.form->Update_craft_timer().on_tick] {
        tick();
        angle_at_draw.push_back(game.craft().angle);
        nose_at_draw.push_back(game.form->Vertex()(nose));
    };
    const float before = craft.angle;
    game.driver->key_down(platform::key::kLeft);
    game.driver->advance_us(kShortestPeriodUs);
    ASSERT_EQ(angle_at_draw.size(), 1u);
    EXPECT_FLOAT_EQ(angle_at_draw[0], before - 5);

    // The outline drawn in that frame is the turned craft's.
    game.form->draw_object(0);
    const platform::Line& turned = game.form->Vertex()(nose);
    EXPECT_FLOAT_EQ(nose_at_draw[0].X1, turned.X1);
    EXPECT_FLOAT_EQ(nose_at_draw[0].Y1, turned.Y1);
    EXPECT_FLOAT_EQ(nose_at_draw[0].X2, turned.X2);
    EXPECT_FLOAT_EQ(nose_at_draw[0].Y2, turned.Y2);
}

} // namespace
