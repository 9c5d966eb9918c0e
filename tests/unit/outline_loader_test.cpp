/*
 * Checks how outline text becomes line segments, first on plain strings and then through a whole
 * game start. The string cases call the parser and compare the records it kept and the record
 * number in its problem text. The file cases change one of the two outline files in a scratch
 * directory, start the game under a headless driver, and look at the message boxes, the segment
 * counts and whether play still begins.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/outline_loader.h"
#include "tests/unit/test_game.h"

namespace {

using Numbers = std::array<int, 4>;

std::vector<Numbers> numbers_of(const std::vector<world::Outline_segment>& segments) {
    std::vector<Numbers> numbers;
    for (const world::Outline_segment& segment : segments) {
        numbers.push_back({segment.angle1, segment.radius1, segment.angle2, segment.radius2});
    }
    return numbers;
}

// One row of the parser table. `records` lists what must survive even when a later record is bad.
// `name` becomes part of the test's name, so it must be unique and hold just letters, digits or
// underscores.
struct ParseCase {
    const char* name;
    std::string text;
    std::vector<Numbers> records;
    // The record the parse stopped at, or 0 when the whole text was good.
    int bad_record;
};

void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

class OutlineParse : public testing::TestWithParam<ParseCase> {};

TEST_P(OutlineParse, KeepsTheGoodRecordsAndNamesTheFirstBadOne) {
    const ParseCase& parse_case = GetParam();
    const game::OutlineParse parse = game::parse_outline(parse_case.text);
    // Compared for good and bad text alike. The parse ends at a bad record, so
    // "1,2,3,4:5,6,x,8:9,9,9,9:" keeps 1,2,3,4 and drops the good record after the bad one.
    EXPECT_EQ(numbers_of(parse.records), parse_case.records);
    if (parse_case.bad_record == 0) {
        EXPECT_EQ(parse.problem, "");
    } else {
        // Looks just for the number, so the wording around it is free to change. Records count
        // from 1, which leaves 0 to mean that there was no problem.
        EXPECT_NE(parse.problem.find("record " + std::to_string(parse_case.bad_record)),
                  std::string::npos)
            << parse.problem;
    }
}

// A colon closes a record, which needs four numbers; further ones are dropped, so
// "5,100,-5,100,77:" gives 5, 100, -5, 100. Blanks may follow the last colon, but other text there
// counts as one more record: "1,2,3,4:junk" fails at record 2, as does a last record without its
// colon. Numbers must lie between -32768 and 32767 and carry at most one sign, but an angle of 720
// or a radius of -50 is taken as it stands.
INSTANTIATE_TEST_SUITE_P(
    OutlineLoader, OutlineParse,
    testing::Values(
        ParseCase{"TwoSegments",
                  "0,200,140,150:140,150,220,150:",
                  {{0, 200, 140, 150}, {140, 150, 220, 150}},
                  0},
        ParseCase{"NumbersAfterTheFourthIgnored", "5,100,-5,100,77:", {{5, 100, -5, 100}}, 0},
        ParseCase{"SeveralExtraNumbers", "1,2,3,4,77,88:9,8,7,6:", {{1, 2, 3, 4}, {9, 8, 7, 6}}, 0},
        ParseCase{"BlanksAndLineBreaksSkipped",
                  " 1 , 2 ,\t3,4 :\r\n5,\n6,7,8:\n",
                  {{1, 2, 3, 4}, {5, 6, 7, 8}},
                  0},
        ParseCase{"TrailingLineBreak", "1,2,3,4:\r\n", {{1, 2, 3, 4}}, 0},
        ParseCase{"Empty", "", {}, 0}, ParseCase{"OnlyBlanks", " \r\n\t\n", {}, 0},
        ParseCase{"SixteenBitEnds", "-32768,32767,0,-0:", {{-32768, 32767, 0, 0}}, 0},
        ParseCase{"ValuesUsedUnchecked", "720,-50,-400,0:", {{720, -50, -400, 0}}, 0},
        ParseCase{"FewerThanFourNumbers", "1,2,3:", {}, 1},
        ParseCase{"NotANumber", "1,2,3,4:5,6,x,8:9,9,9,9:", {{1, 2, 3, 4}}, 2},
        ParseCase{"AboveSixteenBits", "1,2,3,4:1,2,3,32768:", {{1, 2, 3, 4}}, 2},
        ParseCase{"BelowSixteenBits", "-32769,0,0,0:", {}, 1},
        ParseCase{"Fraction", "1,2.5,3,4:", {}, 1}, ParseCase{"EmptyNumber", "1,,3,4:", {}, 1},
        ParseCase{"PlusThenMinus", "1,2,3,4:0,+-290,0,0:", {{1, 2, 3, 4}}, 2},
        ParseCase{"MinusThenPlus", "-+290,0,0,0:", {}, 1},
        ParseCase{"TwoPluses", "0,0,++290,0:", {}, 1},
        ParseCase{"TextAfterTheLastColon", "1,2,3,4:junk", {{1, 2, 3, 4}}, 2},
        ParseCase{"RecordNotClosed", "1,2,3,4:5,6,7,8", {{1, 2, 3, 4}}, 2}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// A game loaded after `prepare` has set up the scratch directory, which
// starts with the small test outlines in both files.
struct LoadedGame {
    // The order matters: the default outlines come first so that `prepare` can replace or remove
    // them, and the form and driver come last so that they meet the files in their final state.
    explicit LoadedGame(const std::function<void(const test::ScratchDirectory&)>& prepare) {
        directory.write("ship.txt", test::kShipOutline);
        directory.write("asteroid.txt", test::kRockOutline);
        prepare(directory);
        form = std::make_unique<game::Form1>(1, [] { return std::uint64_t{0}; });
        driver = std::make_unique<drivers::headless::HeadlessDriver>(*form);
        driver->start();
    }

    // Members are destroyed in reverse order, so the driver goes before the form it was given by
    // reference, and the directory outlasts both.
    test::ScratchDirectory directory;
    std::unique_ptr<game::Form1> form;
    std::unique_ptr<drivers::headless::HeadlessDriver> driver;
};

// Both counts must match the number of records in the small test outlines, because the expected
// vertex totals are worked out from them.
constexpr int kShipSegments = 3;
constexpr int kRockSegments = 8;

enum class FileSetup { kContent, kMissing, kDirectory, kNamedPipe };

struct FileCase {
    const char* name;
    const char* file;
    FileSetup setup;
    std::string content;
    // Text the one message must contain; no message when empty.
    std::vector<std::string> message_parts;
    // Segments the object (each rock, for the rock file) ends up with.
    int segments;
};

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.name;
}

// A valid record at the very end of a file padded to `size` bytes with line
// breaks, so the record only counts if the whole file was read.
std::string padded_outline(std::size_t size) {
    // This record is 14 characters long, so a size of 32766 puts 32752 line breaks before it.
    // `size` must be at least 14, since the unsigned subtraction would wrap below that.
    const std::string record = "0,200,180,200:";
    return std::string(size - record.size(), '\n') + record;
}

class OutlineFile : public testing::TestWithParam<FileCase> {};

TEST_P(OutlineFile, ProblemsAreNamedOnceAndStartUpGoesOn) {
    const FileCase& file_case = GetParam();
#if defined(__EMSCRIPTEN__)
    if (file_case.setup == FileSetup::kNamedPipe) {
        GTEST_SKIP() << "node's file system, under WebAssembly, cannot make a named pipe";
    }
#endif
    LoadedGame game([&](const test::ScratchDirectory& directory) {
        const std::filesystem::path path = directory.path() / file_case.file;
        switch (file_case.setup) {
            case FileSetup::kContent: directory.write(file_case.file, file_case.content); break;
            case FileSetup::kMissing: std::filesystem::remove(path); break;
            case FileSetup::kDirectory:
                // The default outline already stands here as a regular file, and neither
                // create_directory nor mkfifo can take over a path that is in use, so both cases
                // remove it first.
                std::filesystem::remove(path);
                std::filesystem::create_directory(path);
                break;
            case FileSetup::kNamedPipe:
                std::filesystem::remove(path);
                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
                break;
        }
    });
    game::Form1& form = *game.form;
    const std::vector<std::string>& messages = game.driver->messages();

    if (file_case.message_parts.empty()) {
        // front() is evaluated just when the expectation fails, and then the list holds at least
        // one message.
        EXPECT_TRUE(messages.empty()) << messages.front();
    } else {
        ASSERT_EQ(messages.size(), 1u);
        for (const std::string& part : file_case.message_parts) {
            EXPECT_NE(messages[0].find(part), std::string::npos)
                << "\"" << part << "\" not in \"" << messages[0] << "\"";
        }
    }
    // The box's title names the file, whether or not its text does.
    for (const std::string& title : game.driver->message_titles()) {
        EXPECT_EQ(title, std::string("Voidrift II - ") + file_case.file);
    }
    // Whatever bytes the file holds, no control character reaches a message
    // for a terminal or a message box to act on.
    for (const std::string& message : messages) {
        // Taking each character as unsigned char keeps bytes from 0x80 up from turning negative
        // where char is signed, which would count them as below 0x20.
        EXPECT_TRUE(std::none_of(message.begin(), message.end(), [](unsigned char c) {
            return c < 0x20 || c == 0x7f;
        })) << message;
    }

    const bool ship_file = std::string(file_case.file) == "ship.txt";
    const int ship_segments = ship_file ? file_case.segments : kShipSegments;
    const int rock_segments = ship_file ? kRockSegments : file_case.segments;
    // One vertex for each segment, with the ship counted once and the rocks ten times: 1 + 10 * 8
    // = 81 for ShipBadRecord, and 3 + 10 * 0 = 3 for RockMissing.
    EXPECT_EQ(form.world().vertex_count, ship_segments + 10 * rock_segments);
    EXPECT_EQ(form.Vertex().count(), form.world().vertex_count + 1);
    EXPECT_EQ(form.world().objects[0].segment_count, ship_segments);
    EXPECT_EQ(form.world().objects[0].radius, ship_segments > 0 ? 200 : 0);
    for (int i = 1; i <= 10; ++i) {
        const world::Space_object& rock = form.world().objects[static_cast<std::size_t>(i)];
        EXPECT_EQ(rock.segment_count, rock_segments);
        // A rock's radius does not follow its file: the record in RockOfLargestSize has radii of
        // 200, yet 350 is expected. It is 0 when the rock has no segments.
        EXPECT_EQ(rock.radius, rock_segments > 0 ? 350 : 0);
        EXPECT_EQ(rock.size_flag, world::kFullSize);
    }

    // Start-up finished, and the game plays on with what it has.
    EXPECT_EQ(form.world().lives, 3);
    EXPECT_EQ(form.world().rock_count, 10);
    EXPECT_EQ(form.start_screen().Name_frame.Left,
              form.Width() / 2 - form.start_screen().Name_frame.Width / 2);
    const std::int16_t rock_x = form.world().objects[1].x;
    const std::int16_t rock_y = form.world().objects[1].y;
    game.driver->type_text(form.start_screen().Name_box, "Ann");
    game.driver->click(form.start_screen().Command5);
    game.driver->advance_ms(100);
    EXPECT_GT(form.world().frame_count, 0);
    // A change in either coordinate is enough, since a rock may drift along one axis.
    EXPECT_TRUE(form.world().objects[1].x != rock_x || form.world().objects[1].y != rock_y);
}

const std::string kTooLong = "This file is longer than 32Kb";
const std::string kNoOutline = "holds no outline";
// The x spoils record 2, and the good third record comes too late to count, so one segment is
// left.
const std::string kBadSecondRecord = "0,200,140,150:1,2,x,4:9,9,9,9:";

// The players' own text names no file, so with both files too long only the
// titles tell the two boxes apart.
TEST(OutlineLoader, TwoFilesTooLongGiveTwoBoxesTitledWithTheirNames) {
    const LoadedGame game([](const test::ScratchDirectory& directory) {
        directory.write("ship.txt", padded_outline(32767));
        directory.write("asteroid.txt", padded_outline(40000));
    });
    EXPECT_EQ(game.driver->messages(), std::vector<std::string>(2, kTooLong));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. The order of the titles also fixes that the ship's file is reported first.
    EXPECT_EQ(game.driver->message_titles(),
              (std::vector<std::string>{"Voidrift II - ship.txt", "Voidrift II - asteroid.txt"}));
}

// The size limit is pinned from both sides: 32766 bytes load, 32767 do not. An empty or blank file
// is no problem to the parser, as its Empty and OnlyBlanks cases show, but start-up reports it as
// holding no outline. System errors are compared with strerror because their wording differs
// between platforms. In the last case the escape and delete bytes spoil record 2, and the message
// must name that record without passing the bytes on.
INSTANTIATE_TEST_SUITE_P(
    OutlineLoader, OutlineFile,
    testing::Values(
        FileCase{
            "ShipOfLargestSize", "ship.txt", FileSetup::kContent, padded_outline(32766), {}, 1},
        FileCase{
            "RockOfLargestSize", "asteroid.txt", FileSetup::kContent, padded_outline(32766), {}, 1},
        FileCase{
            "ShipTooLong", "ship.txt", FileSetup::kContent, padded_outline(32767), {kTooLong}, 0},
        FileCase{"RockTooLong",
                 "asteroid.txt",
                 FileSetup::kContent,
                 padded_outline(32767),
                 {kTooLong},
                 0},
        FileCase{"ShipEmpty", "ship.txt", FileSetup::kContent, "", {"ship.txt", kNoOutline}, 0},
        FileCase{
            "RockEmpty", "asteroid.txt", FileSetup::kContent, "", {"asteroid.txt", kNoOutline}, 0},
        FileCase{"ShipOnlyBlanks",
                 "ship.txt",
                 FileSetup::kContent,
                 " \r\n\t\n",
                 {"ship.txt", kNoOutline},
                 0},
        FileCase{"RockOnlyBlanks",
                 "asteroid.txt",
                 FileSetup::kContent,
                 "\n\n",
                 {"asteroid.txt", kNoOutline},
                 0},
        FileCase{"ShipWithFinalLineBreak",
                 "ship.txt",
                 FileSetup::kContent,
                 std::string(test::kShipOutline) + "\r\n",
                 {},
                 kShipSegments},
        FileCase{"RockWithFinalLineBreak",
                 "asteroid.txt",
                 FileSetup::kContent,
                 std::string(test::kRockOutline) + "\n",
                 {},
                 kRockSegments},
        FileCase{"ShipMissing",
                 "ship.txt",
                 FileSetup::kMissing,
                 "",
                 {"ship.txt", std::strerror(ENOENT)},
                 0},
        FileCase{"RockMissing",
                 "asteroid.txt",
                 FileSetup::kMissing,
                 "",
                 {"asteroid.txt", std::strerror(ENOENT)},
                 0},
        FileCase{"ShipIsADirectory",
                 "ship.txt",
                 FileSetup::kDirectory,
                 "",
                 {"ship.txt", std::strerror(EISDIR)},
                 0},
        FileCase{"RockIsADirectory",
                 "asteroid.txt",
                 FileSetup::kDirectory,
                 "",
                 {"asteroid.txt", std::strerror(EISDIR)},
                 0},
        // Nothing ever writes to it: reading must not wait for a writer.
        FileCase{"RockIsANamedPipe",
                 "asteroid.txt",
                 FileSetup::kNamedPipe,
                 "",
                 {"asteroid.txt", "not a regular file"},
                 0},
        FileCase{"ShipBadRecord",
                 "ship.txt",
                 FileSetup::kContent,
                 kBadSecondRecord,
                 {"ship.txt", "record 2"},
                 1},
        FileCase{"RockBadRecord",
                 "asteroid.txt",
                 FileSetup::kContent,
                 kBadSecondRecord,
                 {"asteroid.txt", "record 2"},
                 1},
        FileCase{"ShipBadRecordWithControlBytes",
                 "ship.txt",
                 FileSetup::kContent,
                 "0,200,140,150:\r\n1,\x1b[2J2,\r3,4\x7f:\r\n",
                 {"ship.txt", "record 2"},
                 1}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// The file cases look for parts of a message; this one compares the whole text, so that even an
// added file name would fail.
TEST(OutlineLoader, TooLongMessageIsExactlyTheKnownText) {
    LoadedGame game([](const test::ScratchDirectory& directory) {
        directory.write("asteroid.txt", padded_outline(32767));
    });
    EXPECT_EQ(game.driver->messages(), std::vector<std::string>{kTooLong});
}

} // namespace
