#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/text_file.h"
#include "tests/unit/test_game.h"

namespace {

// A file of exactly this many bytes already counts as too long, so 15 is the longest accepted;
// "own" and "shipped" both fit.
constexpr std::uintmax_t kLimit = 16;

enum class OnDisk { kNone, kFile, kTooLong, kDirectory, kLoopingLink };

struct FallbackCase {
    const char* name;
    OnDisk own;     // what the working directory has under the name
    OnDisk shipped; // what the fallback directory has under it
    // Stays true for an overlong file, which gives empty text and no error; a directory under the
    // name gives false and EISDIR.
    bool opened;
    std::string text;
    int error; // the errno whose reason is reported, or 0
};

void make(const test::ScratchDirectory& directory, const std::string& name, OnDisk entry,
          const std::string& content) {
    switch (entry) {
        case OnDisk::kNone: break;
        case OnDisk::kFile: directory.write(name, content); break;
        case OnDisk::kTooLong: directory.write(name, std::string(kLimit, ' ')); break;
        case OnDisk::kDirectory: std::filesystem::create_directory(directory.path() / name); break;
        case OnDisk::kLoopingLink:
            std::filesystem::create_symlink(std::filesystem::path(name).filename(),
                                            directory.path() / name);
            break;
    }
}

class FallbackRead : public testing::TestWithParam<FallbackCase> {};

// Only a file the working directory lacks altogether comes from the
// fallback: one that is there is the player's, even when it cannot be read.
TEST_P(FallbackRead, TakesTheShippedFileOnlyForOneMissingHere) {
    const FallbackCase& c = GetParam();
    test::ScratchDirectory directory;
    const std::filesystem::path shipped = directory.path() / "shipped";
    // Must exist before make() puts "shipped/ship.txt" inside it.
    std::filesystem::create_directory(shipped);
    make(directory, "ship.txt", c.own, "own");
    make(directory, "shipped/ship.txt", c.shipped, "shipped");

    // The bare name resolves against the current directory, which ScratchDirectory has just
    // switched to its own path.
    const platform::TextFileRead file =
        platform::read_text_file_or_fallback("ship.txt", kLimit, shipped.string());

    EXPECT_EQ(file.opened, c.opened);
    EXPECT_EQ(file.text, c.text);
    EXPECT_EQ(file.error, c.error == 0 ? "" : std::strerror(c.error));
}

INSTANTIATE_TEST_SUITE_P(
    Files, FallbackRead,
    testing::Values(
        FallbackCase{"OwnFileIsRead", OnDisk::kFile, OnDisk::kFile, true, "own", 0},
        FallbackCase{"MissingOneIsReadFromTheFallback", OnDisk::kNone, OnDisk::kFile, true,
                     "shipped", 0},
        FallbackCase{"MissingInBothIsReportedAsMissingHere", OnDisk::kNone, OnDisk::kNone, false,
                     "", ENOENT},
        FallbackCase{"AnUnreadableOneIsNotReplaced", OnDisk::kDirectory, OnDisk::kFile, false, "",
                     EISDIR},
        // There, though it can never be opened: the player's file, whose
        // fault the player must hear of, not a missing one.
        FallbackCase{"ALinkToItselfIsNotReplaced", OnDisk::kLoopingLink, OnDisk::kFile, false, "",
                     ELOOP},
        FallbackCase{"ATooLongOneIsNotReplaced", OnDisk::kTooLong, OnDisk::kFile, true, "", 0},
        FallbackCase{"ATooLongFallbackIsTooLong", OnDisk::kNone, OnDisk::kTooLong, true, "", 0},
        FallbackCase{"AnUnreadableFallbackIsReported", OnDisk::kNone, OnDisk::kDirectory, false, "",
                     EISDIR}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

// Can share the suite name with the parameterised tests because those run as "Files/FallbackRead".
// The new scratch directory holds no ship.txt, hence ENOENT.
TEST(FallbackRead, NoFallbackDirectoryReadsOnlyHere) {
    test::ScratchDirectory directory;
    const platform::TextFileRead file =
        platform::read_text_file_or_fallback("ship.txt", kLimit, "");
    EXPECT_FALSE(file.opened);
    EXPECT_EQ(file.error, std::strerror(ENOENT));
}

} // namespace
