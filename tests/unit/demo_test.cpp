#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "app/demo_report.h"
#include "app/headless_replay.h"
#include "app/replay_session.h"
#include "drivers/headless/headless_driver.h"
#include "game/form1.h"
#include "journal/demo_reader.h"
#include "journal/demo_recorder.h"
#include "journal/entry_format.h"
#include "journal/line_source.h"
#include "journal/replay_pacer.h"
#include "platform/form_host.h"
#include "scores/game_stuff.h"
#include "tests/unit/stepped_clock.h"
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

    // Name, and play for a few seconds with the fire key held.
    void play_a_little() {
        driver_.type_text(form_.start_screen().Name_box, "Zoe");
        driver_.click(form_.start_screen().Command5);
        driver_.key_down(kSpace);
        driver_.advance_ms(2000);
    }

    const test::ScratchDirectory& directory() const { return directory_; }
    std::string demo_path() const { return (directory_.path() / "game.demo").string(); }
    std::string demo_text() const { return directory_.read("game.demo"); }
    void write_demo(const std::string& text) const { directory_.write("game.demo", text); }
    game::Form1& form() { return form_; }
    drivers::headless::HeadlessDriver& driver() { return driver_; }
    journal::DemoRecorder& recorder() { return recorder_; }

private:
    test::ScratchDirectory directory_;
    journal::DemoRecorder recorder_;
    game::Form1 form_;
    drivers::headless::HeadlessDriver driver_;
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

// The demo with `from` replaced by `to` where it first occurs.
std::string replaced(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.substr(0, at) + to + text.substr(at + from.size());
}

// The line a demo's text holds at `line_number`, counted from 1.
std::string line_at(const std::string& text, int line_number) {
    std::size_t start = 0;
    for (int line = 1; line < line_number; ++line) {
        start = text.find('\n', start) + 1;
    }
    return text.substr(start, text.find('\n', start) - start);
}

// The number of the line that holds the `nth` entry starting with `prefix`.
int line_of_nth(const std::string& text, const std::string& prefix, int nth) {
    int line = 1;
    int seen = 0;
    for (std::size_t start = 0; start < text.size(); start = text.find('\n', start) + 1, ++line) {
        if (text.compare(start, prefix.size(), prefix) == 0 && ++seen == nth) {
            return line;
        }
    }
    return 0;
}

Replay replay(const std::string& path) {
    std::ostringstream out;
    std::ostringstream errors;
    const int status = replay_headless(path, out, errors);
    return Replay{status, out.str(), errors.str()};
}

// A demo opened for a replay that the test drives itself, step by step or
// wake-up by wake-up, its input dispatched at once as a window's would be.
class DrivenReplay {
public:
    explicit DrivenReplay(const std::string& path) : session_(path) {
        if (!session_.error().empty()) {
            return; // no game to drive: error() says why
        }
        game::Form1& form = session_.form();
        host_ = std::make_unique<platform::FormHost>(form, nullptr, nullptr);
        session_.player().attach(form, host_->input());
    }

    const std::string& error() const { return session_.error(); }
    game::Form1& form() { return session_.form(); }
    journal::DemoPlayer& player() { return session_.player(); }

private:
    ReplaySession session_;
    std::unique_ptr<platform::FormHost> host_;
};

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
    // The lives as the readout shows them once the last one is gone.
    EXPECT_NE(replayed.out.find("\nlives: 00 (game over)\n"), std::string::npos) << replayed.out;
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

struct EditedDemo {
    const char* name;
    std::string (*edit)(const std::string& text);
    // What the replay prints once it has gone apart.
    std::string parting;
};

void PrintTo(const EditedDemo& c, std::ostream* out) {
    *out << c.name;
}

class DemoEditedByOneEvent : public ::testing::TestWithParam<EditedDemo> {};

// The replay reaches a world other than the recorded one, or the game reads
// what the recording did not, and the replay says where it first went apart.
TEST_P(DemoEditedByOneEvent, GoesApart) {
    RecordedGame game;
    game.play_to_game_over();
    const std::string text = game.demo_text();
    const std::string edited = GetParam().edit(text);
    ASSERT_NE(edited, text);
    game.write_demo(edited);

    const Replay replayed = replay(game.demo_path());
    EXPECT_EQ(replayed.status, kWentApart) << replayed.out;
    EXPECT_NE(replayed.out.find(GetParam().parting), std::string::npos) << replayed.out;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, DemoEditedByOneEvent,
    ::testing::Values(EditedDemo{"LeftTurnedRight", left_turned_right, "went apart at "},
                      // The content the game asks for is all there, but under another
                      // name: it must not be handed out for the ship's file.
                      EditedDemo{
                          "ShipFileRenamed",
                          [](const std::string& text) {
                              return replaced(text, "file \"ship.txt\" ", "file \"shop.txt\" ");
                          },
                          "went apart the game read ship.txt, which the demo does not hold there"}),
    [](const ::testing::TestParamInfo<EditedDemo>& info) { return std::string(info.param.name); });

// Every check is compared, not only the end line: a check that differs is
// where the replay goes apart.
TEST(DemoRoundTrip, ACheckThatDiffersIsWhereTheReplayGoesApart) {
    RecordedGame game;
    game.play_to_game_over();
    const std::string text = game.demo_text();
    const int line = line_of_nth(text, "check ", 3);
    ASSERT_GT(line, 0);
    const std::string check = line_at(text, line);
    const std::string altered = check.substr(0, check.rfind(' ')) + " 123";
    game.write_demo(replaced(text, check + "\n", altered + "\n"));

    const Replay replayed = replay(game.demo_path());
    EXPECT_EQ(replayed.status, kWentApart) << replayed.out;
    EXPECT_NE(replayed.out.find("(line " + std::to_string(line) + "): the world's checksum is"),
              std::string::npos)
        << replayed.out;
}

// A demo of this format recorded by another version of the game replays;
// when it goes apart, the message says which version recorded it.
TEST(DemoRoundTrip, ADemoOfAnotherGameVersionThatGoesApartSaysWhichRecordedIt) {
    RecordedGame game;
    game.play_to_game_over();
    const std::string older = replaced(game.demo_text(), journal::header_line(),
                                       std::string(journal::kFormatName) + " " +
                                           std::to_string(journal::kFormatVersion) + " 0.9.0");
    game.write_demo(older);
    EXPECT_EQ(replay(game.demo_path()).status, kReplayedExactly);

    game.write_demo(left_turned_right(older));
    const Replay replayed = replay(game.demo_path());
    EXPECT_EQ(replayed.status, kWentApart) << replayed.out;
    EXPECT_NE(replayed.out.find("the demo was recorded by version 0.9.0 of the game, this is "
                                "version " +
                                std::string(journal::game_version())),
              std::string::npos)
        << replayed.out;
}

// An on-screen replay wakes at instants of its own and plays what is due by
// each; it leaves nothing due behind and plays the demo through as a replay
// in one go does.
TEST(DemoRoundTrip, PlayingWhatIsDueAtEachWakeUpPlaysTheDemoThrough) {
    RecordedGame game;
    game.play_to_game_over();
    DrivenReplay replay(game.demo_path());
    ASSERT_EQ(replay.error(), "");
    journal::DemoPlayer& player = replay.player();
    constexpr platform::Microseconds kWakeEveryUs = 7'000;
    constexpr platform::Microseconds kLongestGameUs = 3'600'000'000;
    int steps = 0;
    platform::Microseconds now = 0;
    while (!player.play_due(now, [&] { ++steps; }) && now < kLongestGameUs) {
        ASSERT_GT(player.next_instant(), now);
        now += kWakeEveryUs;
    }

    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.problem(), "");
    EXPECT_EQ(player.parting(), "");
    EXPECT_GT(player.checks(), 0);
    EXPECT_EQ(player.checks_matched(), player.checks());
    EXPECT_GT(steps, 0);
}

// A rock moved by one twip for one frame between two checks, and put back:
// the world at the next check is the recorded one, but the frames' running
// hash is not, and the message names the frames since the last match.
TEST(DemoRoundTrip, ARockMovedForOneFrameBetweenTwoChecksGoesApartThere) {
    RecordedGame game;
    game.play_to_game_over();
    DrivenReplay replay(game.demo_path());
    ASSERT_EQ(replay.error(), "");
    game::Form1& form = replay.form();
    journal::DemoPlayer& player = replay.player();
    // Halfway between the checks of the second and third seconds of play.
    constexpr std::uint64_t kMovedFrame = 2 * 64 + 32;
    while (form.frames_hashed() < kMovedFrame - 1 && !player.finished()) {
        player.step();
    }
    world::Space_object& rock = form.world().objects[1];
    rock.x = static_cast<std::int16_t>(rock.x + 1);
    while (form.frames_hashed() < kMovedFrame && !player.finished()) {
        player.step();
    }
    ASSERT_EQ(form.frames_hashed(), kMovedFrame);
    rock.x = static_cast<std::int16_t>(rock.x - 1);
    const int checks_before = player.checks_matched();
    player.play_to_end();

    const std::string& parting = player.parting();
    EXPECT_EQ(player.checks_matched(), checks_before) << parting;
    const std::size_t named = parting.find("it went apart in one of frames ");
    ASSERT_NE(named, std::string::npos) << parting;
    unsigned long long first = 0;
    unsigned long long last = 0;
    ASSERT_EQ(std::sscanf(parting.c_str() + named, "it went apart in one of frames %llu to %llu",
                          &first, &last),
              2)
        << parting;
    EXPECT_LE(first, kMovedFrame);
    EXPECT_GE(last, kMovedFrame);
    EXPECT_LE(last - first, 64U) << parting;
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

// What a page offers while it records: the demo so far, closed with the
// line the recorder would end it with now. In play and on the game-over
// screen, before the game is left, it replays exactly; the recording goes on
// untouched, and closes whole in the end.
TEST(DemoRoundTrip, ADemoClosedWhileRecordingReplaysExactly) {
    RecordedGame game;
    game.play_a_little();
    const auto closed_now = [&game] {
        game.directory().write("closed.demo", game.demo_text() + game.recorder().closing_line());
        return replay((game.directory().path() / "closed.demo").string());
    };
    const std::string so_far = game.demo_text();
    const Replay in_play = closed_now();
    EXPECT_EQ(in_play.status, kReplayedExactly) << in_play.out << in_play.errors;

    for (int second = 0; second < 120 && game.form().world().game_over == world::kFalse; ++second) {
        game.driver().advance_ms(1000);
    }
    game.driver().advance_ms(500);
    ASSERT_TRUE(game.form().start_screen().Game_over.Visible);
    EXPECT_GT(game.demo_text().size(), so_far.size());
    const Replay over = closed_now();
    EXPECT_EQ(over.status, kReplayedExactly) << over.out << over.errors;
    EXPECT_NE(over.out.find("\nlives: 00 (game over)\n"), std::string::npos) << over.out;

    game.recorder().finish();
    EXPECT_EQ(game.recorder().closing_line(), "");
    const Replay finished = replay(game.demo_path());
    EXPECT_EQ(finished.status, kReplayedExactly) << finished.out << finished.errors;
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
const std::string kHeader = journal::header_line() + "\n";
const std::string kHead = kHeader + "seed 1\nsize 0 10185 7275 10305 7725\n";
const std::string kVersions =
    "; this game (version " + std::string(journal::game_version()) + ") reads version 2";

// `line` and its line break, `count` times over.
std::string repeated(const std::string& line, int count) {
    std::string text;
    for (int at = 0; at < count; ++at) {
        text += line + "\n";
    }
    return text;
}

// A quoted text of `bytes` bytes, each written as its four-character escape.
std::string escaped_text(std::size_t bytes) {
    std::string text = "\"";
    for (std::size_t at = 0; at < bytes; ++at) {
        text += "\\x01";
    }
    return text + "\"";
}

const journal::DemoLimits kLimits;
const std::string kLongestText = escaped_text(kLimits.longest_text);
const std::string kTooLongText = escaped_text(kLimits.longest_text + 1);
const std::string kTooLongTextMessage = "a text of " + std::to_string(kLimits.longest_text + 1) +
                                        " bytes; no text of a game is longer than " +
                                        std::to_string(kLimits.longest_text);
const std::string kFileEntry = "file \"ship.txt\" 1 6 \"\" \"0,1,2:\"";
const std::string kTooLongLine = "bad.demo:4: a line longer than " +
                                 std::to_string(journal::LineSource::kLongestLine) +
                                 " bytes, longer than any entry";
// A message box whose text takes 32000 bytes of the handler's text in a row.
const std::string kLongMessage = "message 0 \"" + std::string(32'000, 'm') + "\"";
const int kLongMessagesWithin = static_cast<int>(kLimits.handler_text_in_a_row / 32'000);
const std::string kTooManyInARow = "more than " + std::to_string(kLimits.handler_entries_in_a_row) +
                                   " clock readings, files and messages in a row";

class BadDemos : public ::testing::TestWithParam<BadDemo> {};

TEST_P(BadDemos, AreRefusedWithTheFileTheLineAndTheFault) {
    test::ScratchDirectory directory;
    directory.write("bad.demo", GetParam().text);
    const Replay replayed = replay("bad.demo");
    EXPECT_EQ(replayed.status, GetParam().status);
    EXPECT_NE(replayed.errors.find(GetParam().message), std::string::npos)
        << "message: " << replayed.errors;
    const std::string printed = replayed.out + replayed.errors;
    EXPECT_EQ(printed.find(GetParam().message), printed.rfind(GetParam().message))
        << "said more than once: " << printed;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadDemos,
    ::testing::Values(
        BadDemo{"Empty", "", "bad.demo:1: empty file, not a demo", kBadDemo},
        BadDemo{"OtherFormat", "P3 1 1\n255\n", "bad.demo:1: not a demo", kBadDemo},
        BadDemo{"NewerFormat", "voidrift-demo 3 1.0.0\nseed 1\n",
                "bad.demo:1: the demo is in version 3 of the demo format" + kVersions, kBadDemo},
        BadDemo{"OlderFormat", "voidrift-demo 1\nseed 1\n",
                "bad.demo:1: the demo is in version 1 of the demo format" + kVersions, kBadDemo},
        BadDemo{"ControlBytesInTheVersion", "voidrift-demo \x1b[2J\nseed 1\n",
                "bad.demo:1: the demo is in version \\x1b[2J of the demo format", kBadDemo},
        BadDemo{"NoGameVersion", "voidrift-demo 2\nseed 1\n",
                "bad.demo:1: the header does not say which game version recorded the demo",
                kBadDemo},
        BadDemo{"BlankGameVersion", "voidrift-demo 2 \nseed 1\n",
                "bad.demo:1: the header does not say which game version recorded the demo",
                kBadDemo},
        BadDemo{"NoSeed", kHeader + "wake 0\n", "bad.demo:2: the second line must give the seed",
                kBadDemo},
        BadDemo{"CutSeedLine", kHeader + "seed 1",
                "bad.demo:2: the demo stops inside its first lines", kBadDemo},
        BadDemo{"UnknownEntry", kHead + "jump 20 4\n", "bad.demo:4: unknown entry \"jump\"",
                kBadDemo},
        BadDemo{"ControlBytesInAnUnknownEntry", kHead + "ju\x1b[2Jmp\r\n",
                "bad.demo:4: unknown entry \"ju\\x1b[2Jmp\\r\"", kBadDemo},
        BadDemo{"Garbage", kHead + "wake 1x\n",
                "bad.demo:4: field 1 of \"wake\" is missing or malformed", kBadDemo},
        BadDemo{"MissingField", kHead + "key-down 40 32\n",
                "bad.demo:4: field 3 of \"key-down\" is missing or malformed", kBadDemo},
        BadDemo{"TrailingText", kHead + "wake 40 41\n", "bad.demo:4: text after the last field",
                kBadDemo},
        BadDemo{"BrokenEscape", kHead + "message 0 \"a\\q\"\n",
                "bad.demo:4: field 2 of \"message\" is missing or malformed", kBadDemo},
        BadDemo{"LoneBackslashAtTheEnd", kHead + "message 0 \"a\\\n",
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
        BadDemo{"UnknownControl", kHead + "load 0\nclick 0 \"Command99\"\n",
                "bad.demo:5: the form has no control named \"Command99\"", kBadDemo},
        BadDemo{"ClickOnATextBox", kHead + "load 0\nclick 0 \"Name_box\"\n",
                "bad.demo:5: control \"Name_box\" is not a button", kBadDemo},
        // Past each bound on what a demo may ask of a replay.
        BadDemo{
            "LineTooLong",
            kHead + "message 0 \"" + std::string(journal::LineSource::kLongestLine, 'a') + "\"\n",
            kTooLongLine, kBadDemo},
        BadDemo{"SeedLineTooLong",
                kHeader + "seed " + std::string(journal::LineSource::kLongestLine, '1') + "\n",
                "bad.demo:2: a line longer than", kBadDemo},
        BadDemo{"OutlineFileTooLong",
                kHead + "file \"ship.txt\" 1 " + std::to_string(kLimits.longest_text + 1) +
                    " \"\" " + kTooLongText + "\n",
                "bad.demo:4: " + kTooLongTextMessage, kBadDemo},
        BadDemo{"TypedTextTooLong",
                kHead + "load 0\ntext 0 \"Name_box\" 0 0 " + kTooLongText + "\n",
                "bad.demo:5: " + kTooLongTextMessage, kBadDemo},
        BadDemo{"TooManyClockReadingsInARow",
                kHead + repeated("clock 0", kLimits.handler_entries_in_a_row + 1),
                "bad.demo:" + std::to_string(kLimits.handler_entries_in_a_row + 4) + ": " +
                    kTooManyInARow,
                kBadDemo},
        BadDemo{
            "TooManyMessagesInARow",
            kHead + "load 0\n" + repeated("message 0 \"\"", kLimits.handler_entries_in_a_row + 1),
            "bad.demo:" + std::to_string(kLimits.handler_entries_in_a_row + 5) + ": " +
                kTooManyInARow,
            kBadDemo},
        BadDemo{"TooMuchTextInARow",
                kHead + "load 0\n" + repeated(kLongMessage, kLongMessagesWithin + 1),
                "bad.demo:" + std::to_string(kLongMessagesWithin + 5) + ": more than " +
                    std::to_string(kLimits.handler_text_in_a_row) +
                    " bytes of files and messages in a row",
                kBadDemo},
        BadDemo{"TooManyFiles", kHead + repeated(kFileEntry + "\nwake 0", kLimits.files + 1),
                "bad.demo:" + std::to_string(2 * kLimits.files + 4) + ": more than " +
                    std::to_string(kLimits.files) + " files",
                kBadDemo}),
    [](const ::testing::TestParamInfo<BadDemo>& info) { return std::string(info.param.name); });

struct DemoWithinBounds {
    const char* name;
    std::string text;
    int last_line;
};

void PrintTo(const DemoWithinBounds& c, std::ostream* out) {
    *out << c.name;
}

class DemosWithinTheBounds : public ::testing::TestWithParam<DemoWithinBounds> {};

// Just within each bound, a demo replays through, up to where it stops.
TEST_P(DemosWithinTheBounds, ReplayToTheirLastLine) {
    test::ScratchDirectory directory;
    directory.write("within.demo", GetParam().text);
    const Replay replayed = replay("within.demo");
    EXPECT_EQ(replayed.status, kCutOff) << replayed.errors;
    EXPECT_EQ(replayed.errors, "");
    EXPECT_NE(replayed.out.find("stops after line " + std::to_string(GetParam().last_line) + "\n"),
              std::string::npos)
        << replayed.out;
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, DemosWithinTheBounds,
    ::testing::Values(
        DemoWithinBounds{"LongestLineWithTheLongestTexts",
                         kHead + "file " + kLongestText + " 1 " +
                             std::to_string(kLimits.longest_text) + " " + kLongestText + " " +
                             kLongestText + "\n",
                         4},
        DemoWithinBounds{"MostClockReadingsInARow",
                         kHead + repeated("clock 0", kLimits.handler_entries_in_a_row) +
                             "wake 0\n" + repeated("clock 0", kLimits.handler_entries_in_a_row),
                         2 * kLimits.handler_entries_in_a_row + 4},
        DemoWithinBounds{"MostTextInARow",
                         kHead + repeated(kLongMessage, kLongMessagesWithin) + "wake 0\n" +
                             repeated(kLongMessage, kLongMessagesWithin),
                         2 * kLongMessagesWithin + 4},
        DemoWithinBounds{"MostFiles", kHead + repeated(kFileEntry + "\nwake 0", kLimits.files),
                         2 * kLimits.files + 3}),
    [](const ::testing::TestParamInfo<DemoWithinBounds>& info) {
        return std::string(info.param.name);
    });

// The bound on events, shrunk to a size a test can write: each kind of
// event counts, the last one within it is read, and the next one refused
// by its line.
TEST(DemoBounds, EventsPastTheirBoundAreRefusedAtTheLineThatCrossesIt) {
    test::ScratchDirectory directory;
    directory.write("events.demo", kHead + "load 0\nwake 0\nclock 0\nresize 0\nwake 0\n");
    journal::DemoReader reader("events.demo", journal::DemoLimits{.events = 4});
    int read = 0;
    while (reader.next()) {
        ++read;
    }
    EXPECT_EQ(read, 5); // the size, the load, a wake-up, a clock reading and the resize
    EXPECT_EQ(reader.error(),
              "events.demo:8: more than 4 events (wake-ups, window sizes and "
              "input), over two days of play");
}

// A flood of clock readings with no event to end them, played on screen:
// the replay reads no further than the bound, holds no more than that, and
// stops with the refusal rather than waiting on an instant that never comes.
TEST(DemoBounds, AFloodOfClockReadingsStopsAnOnScreenReplayInBoundedMemory) {
    test::ScratchDirectory directory;
    const int limit = kLimits.handler_entries_in_a_row;
    directory.write("flood.demo", kHead + repeated("clock 0", 3 * limit));
    DrivenReplay replay("flood.demo");
    ASSERT_EQ(replay.error(), "");
    journal::DemoPlayer& player = replay.player();
    test::SteppedClock clock;
    bool finished = false;
    journal::ReplayPacer pacer(
        player, replay.form(), clock, [] {}, [&finished] { finished = true; });
    pacer.start();
    for (int wake_up = 0; !finished && wake_up < 100 && clock.to_the_wake_up(); ++wake_up) {
        pacer.wake();
    }

    EXPECT_TRUE(finished);
    EXPECT_EQ(player.problem(), "flood.demo:" + std::to_string(limit + 4) + ": " + kTooManyInARow +
                                    ", with no event between");
    EXPECT_LE(player.entries_ahead(), static_cast<std::size_t>(limit) + 1);
}

using platform::Entry;
using platform::Kind;

} // namespace

namespace platform {
// An entry is shown as its line in a demo.
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << ::journal::format_entry(entry);
}
} // namespace platform

namespace {

class DemoEntries : public ::testing::TestWithParam<Entry> {};

// Whatever the player typed or the outline files hold goes on one line and
// reads back byte for byte; sizes and words read back bit for bit.
TEST_P(DemoEntries, ReadBackAsWritten) {
    const std::string line = journal::format_entry(GetParam());
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    const journal::ParsedEntry parsed = journal::parse_entry(line);
    EXPECT_EQ(parsed.problem, "") << line;
    EXPECT_EQ(parsed.entry, GetParam()) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DemoEntries,
    ::testing::Values(
        Entry{.kind = Kind::Seed, .words = {0xffffffffffffffffULL}},
        Entry{.kind = Kind::Size, .at = 7, .sizes = {10185.5f, 0.1f, -0.0f, 3.4e38f}},
        Entry{.kind = Kind::KeyDown, .at = 15625, .numbers = {-2147483647, 2147483647}},
        Entry{.kind = Kind::Text,
              .at = 1,
              .numbers = {0, 2},
              .texts = {"Name_box", "Zo\"e\\ \xc3\xa9"}},
        Entry{.kind = Kind::Click, .at = 3, .texts = {"Command5"}},
        Entry{.kind = Kind::Slider, .at = 4, .numbers = {-5}, .texts = {"Turn_sensitivity"}},
        Entry{.kind = Kind::File,
              .numbers = {1, 9},
              .texts = {"ship.txt", "", std::string("0,1\r\n\t\0\x7f:", 9)}},
        Entry{.kind = Kind::Message, .at = 2, .texts = {""}}),
    [](const ::testing::TestParamInfo<Entry>& info) {
        const std::string line = journal::format_entry(info.param);
        std::string keyword = line.substr(0, line.find(' '));
        std::replace(keyword.begin(), keyword.end(), '-', '_');
        return keyword + std::to_string(info.index);
    });

TEST(BadDemoFiles, AMissingDemoIsNamedWithTheSystemsReason) {
    test::ScratchDirectory directory;
    const Replay replayed = replay("gone.demo");
    EXPECT_EQ(replayed.status, kBadDemo);
    EXPECT_EQ(replayed.errors, "gone.demo: No such file or directory\n");
}

// Two recordings to one file would interleave: the second is refused at
// start, by the file's name, and the first goes on writing it whole.
TEST(DemoRecording, ASecondRecordingToTheSameFileIsRefused) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "node's file system, under WebAssembly, takes every file lock as granted";
#endif
    RecordedGame game;
    game.play_a_little();
    const std::string before = game.demo_text();

    const journal::DemoRecorder second(game.demo_path(), kSeed);
    EXPECT_EQ(second.problem(),
              "Could not record the demo " + game.demo_path() + ": another program is writing it");
    EXPECT_EQ(game.demo_text(), before);

    game.driver().advance_ms(1000);
    game.recorder().finish();
    EXPECT_EQ(replay(game.demo_path()).status, kReplayedExactly);
}

// Keeps the files this process writes from growing past `limit` bytes, as
// a full disk would, while it lives; writes past it fail with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit lowered{limit, previous_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, SIG_DFL);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
};

// A demo that cannot be written any more: the player is told at once, by
// the file and the reason, the recording stops, and the game goes on.
TEST(DemoRecording, AFailedWriteStopsTheRecordingTellsThePlayerAndTheGameGoesOn) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP()
        << "node's file system, under WebAssembly, has no limit on a file's size to fail a write";
#endif
    RecordedGame game;
    game.play_a_little();
    const std::string message =
        "Could not write the demo " + game.demo_path() + ": File too large; recording stopped";
    const std::uint64_t frames_before = game.form().Update_craft_timer().ticks();
    {
        const FileSizeLimit full(game.demo_text().size());
        game.driver().advance_ms(500);
    }
    EXPECT_EQ(game.recorder().problem(), message);
    EXPECT_EQ(game.driver().messages(), std::vector<std::string>{message});
    EXPECT_EQ(game.form().recorder(), nullptr);

    game.driver().advance_ms(1000);
    EXPECT_GT(game.form().Update_craft_timer().ticks(), frames_before + 64);
    EXPECT_EQ(game.driver().messages().size(), 1U);
}

TEST(DemoRecording, ADemoThatCannotBeStartedIsRefusedByTheFileAndTheReason) {
    const journal::DemoRecorder on_a_full_disk("/dev/full", kSeed);
    EXPECT_EQ(on_a_full_disk.problem(),
              "Could not write the demo /dev/full: No space left on device");
    test::ScratchDirectory directory;
    const journal::DemoRecorder nowhere((directory.path() / "no/such/dir.demo").string(), kSeed);
    EXPECT_NE(nowhere.problem().find("no/such/dir.demo: No such file or directory"),
              std::string::npos)
        << nowhere.problem();
}

class DemoWithAFailedSave : public ::testing::TestWithParam<platform::WakePolicy> {};

// A loaded machine's clock wakes a little after the instant it was asked
// for, so the tick it serves runs at its due instant, behind the wake-up
// just written. The game over's failed save opens its box in such a tick.
TEST_P(DemoWithAFailedSave, ReplaysExactlyAndItsSummaryNamesNoScoreLine) {
    const platform::WakePolicy policy = GetParam();
    RecordedGame game(policy);
    // A folder in the score file's place: no save can replace it.
    std::filesystem::create_directory(game.directory().path() / scores::kScoreFileName);
    game.play_a_little();
    game.driver().resize(1500, 1200);
    platform::Scheduler& scheduler = game.form().scheduler();
    for (int wake = 0; wake < 64 * 120 && !game.form().start_screen().Game_over.Visible; ++wake) {
        const platform::Microseconds asked = policy == platform::WakePolicy::every_due_instant
                                                 ? scheduler.next_due_us()
                                                 : scheduler.next_wake_us();
        scheduler.fire_due(asked + 600);
    }
    ASSERT_TRUE(game.form().start_screen().Game_over.Visible);
    game.driver().advance_ms(500);
    game.recorder().finish();
    ASSERT_EQ(game.driver().messages().size(), 1U);
    ASSERT_EQ(game.driver().messages()[0].rfind("Could not save the scores", 0), 0U);

    const Replay replayed = replay(game.demo_path());
    EXPECT_EQ(replayed.status, kReplayedExactly) << replayed.out << replayed.errors;
    EXPECT_NE(replayed.out.find("replayed exactly"), std::string::npos) << replayed.out;
    const std::string recorded = game_summary(game.form());
    EXPECT_EQ(recorded.find("score line"), std::string::npos) << recorded;
    EXPECT_EQ(replayed.out.substr(0, recorded.size()), recorded);
}

INSTANTIATE_TEST_SUITE_P(WakePolicies, DemoWithAFailedSave,
                         ::testing::Values(platform::WakePolicy::every_due_instant,
                                           platform::WakePolicy::like_real_clock));

// As any other file the game writes, a demo is made readable and writable
// by all, less what the umask takes away.
TEST(DemoRecording, ADemoIsCreatedUnderTheUmaskLikeEveryOtherFile) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "node's file system, under WebAssembly, has no umask";
#endif
    test::ScratchDirectory directory;
    const mode_t previous = ::umask(0);
    {
        const journal::DemoRecorder recorder("open.demo", kSeed);
        EXPECT_EQ(recorder.problem(), "");
    }
    ::umask(previous);
    struct stat status {};
    ASSERT_EQ(::stat("open.demo", &status), 0);
    EXPECT_EQ(status.st_mode & 0777U, 0666U);
}

} // namespace
