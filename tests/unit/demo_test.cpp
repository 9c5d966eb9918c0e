#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>

#include "app/demo_report.h"
#include "app/headless_replay.h"
#include "game/form1.h"
#include "platform/headless/headless_driver.h"
#include "platform/journal/demo_recorder.h"
#include "tests/unit/test_game.h"
#include "tests/unit/wake_policy_printer.h"

namespace {

using namespace platform::key;

constexpr std::uint64_t kSeed = 20261217;

// A game recorded on the headless driver, its random generator reading the
// virtual clock, into a demo in a scratch directory.
class RecordedGame {
public:
    explicit RecordedGame(
        platform::WakePolicy wake_policy = platform::WakePolicy::every_due_instant)
        : recorder_(demo_path(), kSeed),
          form_(kSeed, recorder_.recording([this] {
              return static_cast<std::uint64_t>(form_.scheduler().now_us());
          })),
          driver_(form_, wake_policy) {
        directory_.write("ship.txt", test::kShipOutline);
        directory_.write("asteroid.txt", test::kRockOutline);
        recorder_.attach(form_);
        driver_.start();
    }

    // Name, fire while turning and thrusting, a hyperspace jump, the options
    // menu with the slider, a resize, and a small window until game over.
    void play_to_game_over() {
        driver_.type_text(form_.start_screen().Name_box, "Zoe");
        driver_.click(form_.start_screen().Command5);
        driver_.key_down(kSpace);
        driver_.key_down(kLeft);
        driver_.advance_ms(3000);
        driver_.press(kEnter);
        driver_.key_down(kUp);
        driver_.advance_ms(700);
        driver_.key_up(kUp);
        driver_.press(kEscape);
        driver_.click(form_.options().Command1);
        driver_.move_slider(form_.options().Turn_sensitivity, 40);
        driver_.click(form_.options().Command3);
        driver_.click(form_.options().Command4);
        driver_.advance_ms(1500);
        driver_.resize(1500, 1200);
        for (int second = 0; second < 120 && form_.world().game_over == world::kFalse; ++second) {
            driver_.advance_ms(1000);
        }
        driver_.advance_ms(500);
        recorder_.finish();
    }

    const test::ScratchDirectory& directory() const { return directory_; }
    std::string demo_path() const { return (directory_.path() / "game.demo").string(); }
    std::string demo_text() const { return directory_.read("game.demo"); }
    void write_demo(const std::string& text) const { directory_.write("game.demo", text); }
    game::Form1& form() { return form_; }

private:
    test::ScratchDirectory directory_;
    platform::journal::DemoRecorder recorder_;
    game::Form1 form_;
    platform::HeadlessDriver driver_;
};

struct Replay {
    int status;
    std::string out;
    std::string errors;
};

// The demo with its first press of the left arrow made a press of the right.
std::string left_turned_right(const std::string& text) {
    const std::string left = " 37 0";
    for (std::size_t at = text.find("\nkey-down "); at != std::string::npos;
         at = text.find("\nkey-down ", at + 1)) {
        const std::size_t end = text.find('\n', at + 1);
        if (text.compare(end - left.size(), left.size(), left) == 0) {
            return text.substr(0, end - left.size()) + " 39 0" + text.substr(end);
        }
    }
    return text;
}

Replay replay(const std::string& path) {
    std::ostringstream out;
    std::ostringstream errors;
    const int status = replay_headless(path, out, errors);
    return Replay{status, out.str(), errors.str()};
}

class DemoRoundTripAnyWakeUp : public ::testing::TestWithParam<platform::WakePolicy> {};

// However the recording's clock woke, the replay wakes where it did.
TEST_P(DemoRoundTripAnyWakeUp, AGameReplaysToTheSameWorldAndScoreLine) {
    RecordedGame game(GetParam());
    game.play_to_game_over();
    ASSERT_EQ(game.form().world().game_over, world::kTrue);
    ASSERT_GT(game.form().world().points, 0);

    const Replay replayed = replay(game.demo_path());
    EXPECT_EQ(replayed.status, kReplayedExactly) << replayed.out << replayed.errors;
    EXPECT_EQ(replayed.out.substr(0, replayed.out.find("checks matched")),
              game_summary(game.form()));
    EXPECT_NE(replayed.out.find("replayed exactly"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(WakePolicies, DemoRoundTripAnyWakeUp,
                         ::testing::Values(platform::WakePolicy::every_due_instant,
                                           platform::WakePolicy::like_real_clock));

TEST(DemoRoundTrip, AReplayLeavesTheScoreFileAlone) {
    RecordedGame game;
    game.play_to_game_over();
    const std::filesystem::path score_file = game.directory().path() / "highscores.txt";
    ASSERT_TRUE(std::filesystem::remove(score_file));

    EXPECT_EQ(replay(game.demo_path()).status, kReplayedExactly);
    EXPECT_FALSE(std::filesystem::exists(score_file));
}

// One key changed: the world the replay reaches is not the recorded one,
// and the replay says where it first went apart.
TEST(DemoRoundTrip, ADemoEditedByOneEventGoesApart) {
    RecordedGame game;
    game.play_to_game_over();
    const std::string text = game.demo_text();
    const std::string left_to_right = left_turned_right(text);
    ASSERT_NE(left_to_right, text);
    game.write_demo(left_to_right);

    const Replay replayed = replay(game.demo_path());
    EXPECT_EQ(replayed.status, kWentApart) << replayed.out;
    EXPECT_NE(replayed.out.find("went apart at "), std::string::npos) << replayed.out;
}

// A recording killed at any point keeps every whole line before it; the
// replay plays them and says where the demo stops.
TEST(DemoRoundTrip, ADemoCutOffReplaysUpToItsLastWholeLine) {
    RecordedGame game;
    game.play_to_game_over();
    const std::string text = game.demo_text();
    for (const double share : {0.3, 0.6, 0.95}) {
        const std::size_t cut = static_cast<std::size_t>(static_cast<double>(text.size()) * share);
        const std::size_t whole_lines =
            static_cast<std::size_t>(std::count(text.begin(), text.begin() + cut, '\n'));
        game.write_demo(text.substr(0, cut));

        const Replay replayed = replay(game.demo_path());
        EXPECT_EQ(replayed.status, kCutOff) << replayed.out << replayed.errors;
        EXPECT_NE(replayed.out.find("stops after line " + std::to_string(whole_lines)),
                  std::string::npos)
            << replayed.out;
    }
}

struct BadDemo {
    const char* name;
    std::string text;
    std::string message;
    int status;
};

void PrintTo(const BadDemo& c, std::ostream* out) {
    *out << c.name;
}

// The head of a good demo: header, seed and sizes.
const std::string kHead = "voidrift-demo 1\nseed 1\nsize 0 10185 7275 10305 7725\n";

class BadDemos : public ::testing::TestWithParam<BadDemo> {};

TEST_P(BadDemos, AreRefusedWithTheFileTheLineAndTheFault) {
    test::ScratchDirectory directory;
    directory.write("bad.demo", GetParam().text);
    const Replay replayed = replay("bad.demo");
    EXPECT_EQ(replayed.status, GetParam().status);
    EXPECT_NE(replayed.errors.find(GetParam().message), std::string::npos)
        << "message: " << replayed.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadDemos,
    ::testing::Values(
        BadDemo{"Empty", "", "bad.demo:1: empty file, not a demo", kBadDemo},
        BadDemo{"OtherFormat", "P3 1 1\n255\n", "bad.demo:1: not a demo", kBadDemo},
        BadDemo{"NewerVersion", "voidrift-demo 2\nseed 1\n",
                "bad.demo:1: version 2 of the demo format is unknown", kBadDemo},
        BadDemo{"NoSeed", "voidrift-demo 1\nwake 0\n",
                "bad.demo:2: the second line must give the seed", kBadDemo},
        BadDemo{"UnknownEntry", kHead + "jump 20 4\n", "bad.demo:4: unknown entry \"jump\"",
                kBadDemo},
        BadDemo{"Garbage", kHead + "wake 1x\n",
                "bad.demo:4: field 1 of \"wake\" is missing or malformed", kBadDemo},
        BadDemo{"MissingField", kHead + "key-down 40 32\n",
                "bad.demo:4: field 3 of \"key-down\" is missing or malformed", kBadDemo},
        BadDemo{"TrailingText", kHead + "wake 40 41\n", "bad.demo:4: text after the last field",
                kBadDemo},
        BadDemo{"BrokenEscape", kHead + "message 0 \"a\\q\"\n",
                "bad.demo:4: field 2 of \"message\" is missing or malformed", kBadDemo},
        BadDemo{"OutOfOrder", kHead + "wake 31250\nwake 15625\n",
                "bad.demo:5: out of order: instant 15625 comes before 31250", kBadDemo},
        BadDemo{"AfterTheEnd", kHead + "end 0 1\nwake 0\n",
                "bad.demo:5: an entry after the end line", kBadDemo},
        BadDemo{"SecondSeed", kHead + "seed 2\n", "bad.demo:4: a second seed", kBadDemo},
        BadDemo{"CutInTheHeader", "voidrift-de",
                "bad.demo:1: the demo stops inside its first lines", kBadDemo},
        BadDemo{"KeyBeforeLoad", kHead + "key-down 0 13 0\n",
                "bad.demo:4: input before the form's load event", kBadDemo},
        BadDemo{"SecondLoad", kHead + "load 0\nload 0\n", "bad.demo:5: a second load event",
                kBadDemo},
        BadDemo{"ClickOnNoControl", kHead + "load 0\nclick 0 9999\n",
                "bad.demo: line 5: control 9999 is not a button", kBadDemo}),
    [](const ::testing::TestParamInfo<BadDemo>& info) { return std::string(info.param.name); });

using platform::journal::Entry;
using platform::journal::Kind;

} // namespace

namespace platform::journal {
// An entry is shown as its line in a demo.
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << format_entry(entry);
}
} // namespace platform::journal

namespace {

class DemoEntries : public ::testing::TestWithParam<Entry> {};

// Whatever the player typed or the outline files hold goes on one line and
// reads back byte for byte; sizes and words read back bit for bit.
TEST_P(DemoEntries, ReadBackAsWritten) {
    const std::string line = platform::journal::format_entry(GetParam());
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    const platform::journal::ParsedEntry parsed = platform::journal::parse_entry(line);
    EXPECT_EQ(parsed.problem, "") << line;
    EXPECT_EQ(parsed.entry, GetParam()) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DemoEntries,
    ::testing::Values(
        Entry{.kind = Kind::Seed, .words = {0xffffffffffffffffULL}},
        Entry{.kind = Kind::Size, .at = 7, .sizes = {10185.5f, 0.1f, -0.0f, 3.4e38f}},
        Entry{.kind = Kind::KeyDown, .at = 15625, .numbers = {-2147483647, 2147483647}},
        Entry{.kind = Kind::Text, .at = 1, .numbers = {3, 0, 2}, .texts = {"Zo\"e\\ \xc3\xa9"}},
        Entry{.kind = Kind::File,
              .numbers = {1, 9},
              .texts = {"ship.txt", "", std::string("0,1\r\n\t\0\x7f:", 9)}},
        Entry{.kind = Kind::Message, .at = 2, .texts = {""}}));

TEST(BadDemoFiles, AMissingDemoIsNamedWithTheSystemsReason) {
    test::ScratchDirectory directory;
    const Replay replayed = replay("gone.demo");
    EXPECT_EQ(replayed.status, kBadDemo);
    EXPECT_EQ(replayed.errors, "gone.demo: No such file or directory\n");
}

} // namespace
