#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/journal_recorder.h"
#include "tests/unit/test_game.h"

namespace {

using namespace platform::key;

// What a held key keeps changing, read from the game.
struct HeldKeyCase {
    std::string name;
    int key;
    std::function<double(test::TestGame&)> driven;
};

void PrintTo(const HeldKeyCase& held, std::ostream* out) {
    *out << held.name;
}

class KeyHeldWhenTheWindowLosesFocus : public ::testing::TestWithParam<HeldKeyCase> {};

// The player holds the key, switches to another window and lets go there:
// the game never hears that key come up, and must stop acting on it.
TEST_P(KeyHeldWhenTheWindowLosesFocus, StopsActingAsHeld) {
    test::TestGame game;
    game.start_play();
    const HeldKeyCase& held = GetParam();
    const double at_start = held.driven(game);
    game.driver->key_down(held.key);
    game.driver->advance_ms(1000);
    ASSERT_NE(held.driven(game), at_start) << "the held key did nothing to watch";

    game.driver->lose_focus();
    // Long enough for the fire gate to reopen after its last shot.
    game.driver->advance_ms(500);
    const double after_release = held.driven(game);
    for (int ms = 0; ms < 2000; ++ms) {
        game.driver->advance_ms(1);
        ASSERT_EQ(held.driven(game), after_release) << ms + 1 << " ms after the focus went";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyHeldWhenTheWindowLosesFocus,
    ::testing::Values(HeldKeyCase{"Left", kLeft,
                                  [](test::TestGame& game) { return game.craft().angle; }},
                      HeldKeyCase{"Up", kUp, [](test::TestGame& game) { return game.craft().vy; }},
                      // The fire gate closes at every shot and reopens 400 ms later.
                      HeldKeyCase{"Space", kSpace,
                                  [](test::TestGame& game) {
                                      return game.form->world().can_fire +
                                             10 * game.form->world().particle_count;
                                  }}),
    [](const auto& info) { return info.param.name; });

// Collects what the form hands a demo.
class EntryLog : public platform::Recorder {
public:
    void record(const platform::Entry& entry) override { entries.push_back(entry); }
    std::vector<platform::Entry> entries;
};

std::vector<int> keys_of(const std::vector<platform::Entry>& entries, platform::Kind kind) {
    std::vector<int> keys;
    for (const platform::Entry& entry : entries) {
        if (entry.kind == kind) {
            keys.push_back(static_cast<int>(entry.numbers[0]));
        }
    }
    return keys;
}

// A demo replays the focus loss as the key-ups it was, so the replayed
// craft stops turning where the recorded one did.
TEST(FocusLoss, ReleasesEachHeldKeyOnceThroughTheDemo) {
    test::TestGame game;
    game.start_play();
    EntryLog log;
    game.form->set_recorder(&log);
    game.driver->key_down(kLeft);
    game.driver->key_down(kSpace);
    game.driver->key_down(kLeft); // auto-repeat
    game.driver->key_down(kUp);
    game.driver->key_up(kUp);
    game.driver->advance_ms(100);

    game.driver->lose_focus();
    game.driver->lose_focus();
    game.form->set_recorder(nullptr);

    EXPECT_EQ(keys_of(log.entries, platform::Kind::KeyUp), (std::vector<int>{kUp, kLeft, kSpace}));
}

} // namespace
