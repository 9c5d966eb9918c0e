// How the score file is saved when the disk, the folder or the file itself
// stands in the way: the old file is replaced whole or left as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scores/game_stuff.h"
#include "tests/unit/test_game.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kOldFile = "Old,9998:\r\n";

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The files this process holds open under `path`.
int descriptors_open_on(const fs::path& path) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code unreadable;
        if (fs::read_symlink(entry.path(), unreadable) == path) {
            ++count;
        }
    }
    return count;
}

void expect_kept_message(const std::string& message, int reason) {
    EXPECT_NE(message.find("highscores.txt"), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(reason)), std::string::npos) << message;
    EXPECT_NE(message.find("highscores.txt is left as it was"), std::string::npos) << message;
}

// Writes past `bytes` into any file fail with "File too large", as a disk
// that fills up during the save: the first write is cut short, the next
// refused.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }

private:
    rlimit previous_{};
    void (*previous_handler_)(int) = nullptr;
};

// Under WebAssembly the page's storage takes a synced file whole or keeps
// the one it had, and node's file system under the tests has no
// descriptors to look at nor limits to set.
#if defined(__EMSCRIPTEN__)
#define SKIP_UNDER_WEBASSEMBLY() GTEST_SKIP() << "the page's storage replaces files whole itself"
#else
#define SKIP_UNDER_WEBASSEMBLY()
#endif

TEST(ScoreFileSaving, RenamesTheNewFileOverTheOldAndKeepsItOpen) {
    SKIP_UNDER_WEBASSEMBLY();
    test::ScratchDirectory directory;
    directory.write("highscores.txt", kOldFile);
    std::ifstream old_file(directory.path() / "highscores.txt", std::ios::binary);
    scores::Game_stuff game_stuff;

    ASSERT_EQ(game_stuff.save_high_score("Ann", 150), "");
    EXPECT_EQ(directory.read("highscores.txt"), "Ann,150:\r\n");
    // A reader of the old file still reads it whole: it was never emptied.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old_file), {}), kOldFile);
    EXPECT_EQ(names_in(directory.path()), std::vector<std::string>{"highscores.txt"});
    EXPECT_EQ(descriptors_open_on(directory.path() / "highscores.txt"), 1);

    ASSERT_EQ(game_stuff.save_high_score("Bob", 20), "");
    EXPECT_EQ(directory.read("highscores.txt"), "Ann,150:Bob,20:\r\n");
    EXPECT_EQ(descriptors_open_on(directory.path() / "highscores.txt"), 1);
    EXPECT_EQ(names_in(directory.path()), std::vector<std::string>{"highscores.txt"});
}

TEST(ScoreFileSaving, AWriteCutShortLeavesTheOldFileAndNoOther) {
    SKIP_UNDER_WEBASSEMBLY();
    test::ScratchDirectory directory;
    directory.write("highscores.txt", kOldFile);
    scores::Game_stuff game_stuff;
    std::string message;
    {
        const FileSizeLimit limit(4);
        message = game_stuff.save_high_score("Ann", 150);
    }
    expect_kept_message(message, EFBIG);
    EXPECT_EQ(directory.read("highscores.txt"), kOldFile);
    EXPECT_EQ(names_in(directory.path()), std::vector<std::string>{"highscores.txt"});
    // The next save, with room again, goes through.
    EXPECT_EQ(game_stuff.save_high_score("Bob", 20), "");
    EXPECT_EQ(directory.read("highscores.txt"), "Ann,150:Bob,20:\r\n");
}

TEST(ScoreFileSaving, KeepsTheModeTheFileHad) {
    SKIP_UNDER_WEBASSEMBLY();
    test::ScratchDirectory directory;
    directory.write("highscores.txt", kOldFile);
    // Shared with the group, which the usual umask would take away from a
    // new file.
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::group_write;
    fs::permissions(directory.path() / "highscores.txt", mode);
    const mode_t previous_umask = ::umask(022);
    scores::Game_stuff game_stuff;
    const std::string message = game_stuff.save_high_score("Ann", 150);
    ::umask(previous_umask);
    ASSERT_EQ(message, "");
    EXPECT_EQ(fs::status(directory.path() / "highscores.txt").permissions(), mode);
}

// A score file linked to one kept elsewhere stays a link, and the file it
// names holds the new scores, replaced beside itself.
TEST(ScoreFileSaving, ALinkStaysALinkToTheReplacedFile) {
    SKIP_UNDER_WEBASSEMBLY();
    test::ScratchDirectory directory;
    fs::create_directory(directory.path() / "kept");
    directory.write("kept/scores.txt", kOldFile);
    fs::create_symlink("kept/scores.txt", directory.path() / "highscores.txt");
    scores::Game_stuff game_stuff;

    ASSERT_EQ(game_stuff.save_high_score("Ann", 150), "");
    EXPECT_TRUE(fs::is_symlink(directory.path() / "highscores.txt"));
    EXPECT_EQ(directory.read("kept/scores.txt"), "Ann,150:\r\n");
    EXPECT_EQ(names_in(directory.path() / "kept"), std::vector<std::string>{"scores.txt"});
    EXPECT_EQ(names_in(directory.path()), (std::vector<std::string>{"highscores.txt", "kept"}));
}

// The tests below need a user the file system holds to its permissions;
// under root, CTest runs them as nobody.
bool permissions_hold() {
    return geteuid() != 0;
}

void make_read_only(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// A file the player made read-only stays as it is, although its folder
// would let a new file take its place.
TEST(ScoreFileSaving, AReadOnlyFileIsLeftAsItWas) {
    SKIP_UNDER_WEBASSEMBLY();
    test::ScratchDirectory directory;
    if (!permissions_hold()) {
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    directory.write("highscores.txt", kOldFile);
    make_read_only(directory.path() / "highscores.txt");
    scores::Game_stuff game_stuff;
    expect_kept_message(game_stuff.save_high_score("Ann", 150), EACCES);
    EXPECT_EQ(directory.read("highscores.txt"), kOldFile);
}

// The old score file, writable, in a folder that takes no new file.
class ScoreFileInAReadOnlyFolder : public testing::Test {
protected:
    void SetUp() override {
        SKIP_UNDER_WEBASSEMBLY();
        if (!permissions_hold()) {
            GTEST_SKIP() << "permissions are not enforced for this user";
        }
        directory.write("highscores.txt", kOldFile);
        make_read_only(directory.path());
    }

    test::ScratchDirectory directory;
    scores::Game_stuff game_stuff;
};

// A folder that takes no new file still has its writable score file
// written, in place, as before.
TEST_F(ScoreFileInAReadOnlyFolder, IsWrittenInPlace) {
    EXPECT_EQ(game_stuff.save_high_score("Ann", 150), "");
    EXPECT_EQ(directory.read("highscores.txt"), "Ann,150:\r\n");
    EXPECT_EQ(names_in(directory.path()), std::vector<std::string>{"highscores.txt"});
}

TEST_F(ScoreFileInAReadOnlyFolder, AWriteInPlaceCutShortSaysTheFileMayBeIncomplete) {
    std::string message;
    {
        const FileSizeLimit limit(4);
        message = game_stuff.save_high_score("Ann", 150);
    }
    EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
    EXPECT_NE(message.find("written in place, and may now be incomplete"), std::string::npos)
        << message;
    EXPECT_EQ(message.find("left as it was"), std::string::npos) << message;
    EXPECT_EQ(names_in(directory.path()), std::vector<std::string>{"highscores.txt"});
}

// A small disk of its own, filled to the last byte, in the working
// directory; unmounted again however the test ends.
class FullDisk {
public:
    explicit FullDisk(const fs::path& folder) : mount_point_(folder / "disk") {
        fs::create_directory(mount_point_);
        if (::mount("tmpfs", mount_point_.c_str(), "tmpfs", 0, "size=64k") != 0) {
            refusal_ = std::strerror(errno);
            return;
        }
        mounted_ = true;
        fs::current_path(mount_point_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk() {
        if (mounted_) {
            std::error_code ignored;
            fs::current_path(mount_point_.parent_path(), ignored);
            ::umount2(mount_point_.c_str(), MNT_DETACH);
        }
    }

    // Why no disk could be mounted, or empty text when it was.
    const std::string& refusal() const { return refusal_; }

    void fill() const {
        std::ofstream filler(mount_point_ / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
    }

private:
    fs::path mount_point_;
    bool mounted_ = false;
    std::string refusal_;
};

// A long name on a full disk, as a player met it: the old file is kept
// whole, not left empty nor filled with the name's first block.
TEST(ScoreFileSaving, OnAFullDiskTheOldFileIsKeptWhole) {
    SKIP_UNDER_WEBASSEMBLY();
    test::ScratchDirectory directory;
    const FullDisk disk(directory.path());
    if (!disk.refusal().empty()) {
        GTEST_SKIP() << "this user cannot mount a small tmpfs to fill: " << disk.refusal();
    }
    directory.write("disk/highscores.txt", kOldFile);
    disk.fill();
    scores::Game_stuff game_stuff;
    expect_kept_message(game_stuff.save_high_score(std::string(5000, 'L'), 150), ENOSPC);
    expect_kept_message(game_stuff.save_high_score("Ann", 150), ENOSPC);
    EXPECT_EQ(directory.read("disk/highscores.txt"), kOldFile);
    EXPECT_EQ(names_in(directory.path() / "disk"),
              (std::vector<std::string>{"filler", "highscores.txt"}));
}

} // namespace
