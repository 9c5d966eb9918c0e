#include <gtest/gtest.h>

#include <set>
#include <string>

#include "journal/recording_name.h"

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

} // namespace
