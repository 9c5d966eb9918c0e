#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "journal/demo_recorder.h"
#include "journal/recording_name.h"
#include "tests/unit/test_game.h"

namespace {

std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

// Names sort as the games were played, and a second recording in the same
// second never takes the first one's name.
TEST(RecordingName, IsTheStartingSecondWithASuffixOnceTaken) {
    std::set<std::string> folder;
    const auto taken = [&folder](const std::string& name) { return folder.count(name) > 0; };
    for (int game = 0; game < 3; ++game) {
        folder.insert(journal::recording_name(at(2027, 1, 5, 9, 3, 7), taken));
    }
    folder.insert(journal::recording_name(at(2027, 12, 31, 23, 59, 59), taken));
    EXPECT_EQ(folder,
              (std::set<std::string>{"2027-01-05_09-03-07.demo", "2027-01-05_09-03-07-2.demo",
                                     "2027-01-05_09-03-07-3.demo", "2027-12-31_23-59-59.demo"}));
}

// A name is taken by creating its file: a demo already there (another
// program's, started in the same second) keeps its name and its content,
// and each new recording gets a file of its own, which the recorder writes.
TEST(RecordingName, IsTakenInTheFolderByCreatingItsFile) {
    test::ScratchDirectory directory;
    std::filesystem::create_directory("kept");
    directory.write("kept/2027-01-05_09-03-07.demo", "another game");
    const std::tm started = at(2027, 1, 5, 9, 3, 7);

    const std::string first = journal::new_recording_path("kept", started);
    const std::string second = journal::new_recording_path("kept/", started);
    EXPECT_EQ(first, "kept/2027-01-05_09-03-07-2.demo");
    EXPECT_EQ(second, "kept/2027-01-05_09-03-07-3.demo");
    EXPECT_EQ(directory.read("kept/2027-01-05_09-03-07.demo"), "another game");
    {
        const journal::DemoRecorder recorder(second, 1);
        EXPECT_EQ(recorder.problem(), "");
    }
    EXPECT_EQ(directory.read(second).rfind(journal::header_line() + "\n", 0), 0U);
}

// A folder that is not there takes no file: the recorder says why, by the
// demo's name.
TEST(RecordingName, InAMissingFolderIsLeftForTheRecorderToRefuse) {
    test::ScratchDirectory directory;
    const std::string path = journal::new_recording_path("gone/", at(2027, 1, 5, 9, 3, 7));
    EXPECT_EQ(path, "gone/2027-01-05_09-03-07.demo");
    EXPECT_FALSE(std::filesystem::exists("gone"));
    const journal::DemoRecorder recorder(path, 1);
    EXPECT_EQ(recorder.problem(),
              "Could not record the demo " + path + ": No such file or directory");
}

} // namespace
