/*
 * Runs the choice of the player's data and settings directories against made-up environments, then
 * the step that fills the data directory and makes it the working directory. The location tests
 * hand over a lookup function in place of the real environment, so the variables come from the
 * case alone. The start tests work on real files under a scratch directory and judge a call by its
 * returned message, empty on success, and by the process's current path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/player_data_dir.h"
#include "tests/unit/test_game.h"

namespace {

namespace fs = std::filesystem;

// An environment holding only these variables.
app::Environment environment_of(const std::map<std::string, std::string>& variables) {
    // The map is captured by value because the returned function outlives the caller's reference.
    // A variable set to nothing gives an empty string while an unset one gives nullopt, so
    // EmptyHome and NoHome are different inputs.
    return [variables](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    };
}

struct LocationCase {
    std::string name;
    std::map<std::string, std::string> variables;
    // Empty: under the home directory from the password database.
    std::string expected;
};

void PrintTo(const LocationCase& location, std::ostream* out) {
    *out << location.name;
}

class DataDirLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(DataDirLocation, FollowsTheBaseDirectoryRules) {
    const LocationCase& location = GetParam();
    const fs::path found = app::player_data_dir(environment_of(location.variables));
    // Cases with a fixed answer finish here, so the WebAssembly skip touches only those that need
    // the password database.
    if (!location.expected.empty()) {
        EXPECT_EQ(found, fs::path(location.expected));
        return;
    }
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "WebAssembly has no password database; the page keeps its files in the "
                    "browser's storage instead";
#endif
    // The home differs from user to user, so the expected path is built at run time. An empty home
    // would turn it into the relative .local/share/voidrift, hence the stop before the comparison.
    const std::string home = app::home_from_password_database();
    ASSERT_FALSE(home.empty()) << "the test's user has no home in the password database";
    EXPECT_EQ(found, fs::path(home) / ".local/share/voidrift");
    EXPECT_NE(found, fs::path("/.local/share/voidrift")) << "played at the top of the disk";
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DataDirLocation,
    ::testing::Values(
        LocationCase{"DataHome", {{"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}}, "/d/voidrift"},
        LocationCase{"Home", {{"HOME", "/h"}}, "/h/.local/share/voidrift"},
        LocationCase{"RelativeDataHomeIgnored",
                     {{"XDG_DATA_HOME", "data"}, {"HOME", "/h"}},
                     "/h/.local/share/voidrift"},
        LocationCase{"EmptyDataHomeIgnored",
                     {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
                     "/h/.local/share/voidrift"},
        LocationCase{"NoHome", {}, ""}, LocationCase{"EmptyHome", {{"HOME", ""}}, ""},
        LocationCase{"RelativeDataHomeAndNoHome", {{"XDG_DATA_HOME", "data"}}, ""}),
    [](const auto& info) { return info.param.name; });

// The settings follow the same rules under their own base directory.
TEST(ConfigDirLocation, FollowsTheBaseDirectoryRules) {
    // No case here leaves the expected path empty: the loop compares directly and has no branch
    // for the password database. The Home case also sets XDG_DATA_HOME, to show that /d has no say
    // in where the settings go.
    const std::vector<LocationCase> cases{
        {"ConfigHome", {{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}}, "/c/voidrift"},
        {"Home", {{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}}, "/h/.config/voidrift"},
        {"RelativeConfigHomeIgnored",
         {{"XDG_CONFIG_HOME", "c"}, {"HOME", "/h"}},
         "/h/.config/voidrift"},
    };
    for (const LocationCase& location : cases) {
        EXPECT_EQ(app::player_config_dir(environment_of(location.variables)),
                  fs::path(location.expected))
            << location.name;
    }
}

// A shipped data directory and a place for the player's own, in a scratch
// directory the test starts in.
class PlayInDataDir : public ::testing::Test {
protected:
    PlayInDataDir() {
        fs::create_directory(shipped);
        scratch.write("shipped/ship.txt", "shipped craft");
        scratch.write("shipped/asteroid.txt", "shipped rock");
    }

    std::string read(const fs::path& path) const {
        return scratch.read(fs::relative(path, scratch.path()).string());
    }

    // Members are initialised in this order and both paths below are built from scratch.path(), so
    // scratch has to stay first. data_dir is only a name at this point; a test that needs it to
    // exist creates it.
    test::ScratchDirectory scratch;
    fs::path shipped = scratch.path() / "shipped";
    fs::path data_dir = scratch.path() / "home/.local/share/voidrift";
};

TEST_F(PlayInDataDir, FirstStartMakesTheDirectoryWithTheShippedShapesAndPlaysThere) {
    ASSERT_EQ(app::play_in_player_data_dir(shipped, data_dir), "");

    EXPECT_EQ(fs::current_path(), data_dir);
    EXPECT_EQ(read(data_dir / "ship.txt"), "shipped craft");
    EXPECT_EQ(read(data_dir / "asteroid.txt"), "shipped rock");
}

TEST_F(PlayInDataDir, AMissingShapeIsCopiedInAndThePlayersOwnIsKept) {
    fs::create_directories(data_dir);
    // Only ship.txt exists beforehand, so one call has to show both outcomes: the existing file
    // survives and the absent one is filled in.
    scratch.write("home/.local/share/voidrift/ship.txt", "my craft");

    ASSERT_EQ(app::play_in_player_data_dir(shipped, data_dir), "");

    EXPECT_EQ(read(data_dir / "ship.txt"), "my craft");
    EXPECT_EQ(read(data_dir / "asteroid.txt"), "shipped rock");
}

TEST_F(PlayInDataDir, ADirectoryThatCannotBeMadeIsNamedAndTheGameStaysWhereItWas) {
    // A plain file named home blocks every directory below it, which the system reports as "Not a
    // directory".
    scratch.write("home", "a file where a directory should be");

    const std::string problem = app::play_in_player_data_dir(shipped, data_dir);

    EXPECT_EQ(problem,
              "Cannot create the data directory " + data_dir.string() + ": Not a directory");
    // The working directory belongs to the whole process, so a failed start must leave it
    // unchanged.
    EXPECT_EQ(fs::current_path(), scratch.path());
}

TEST_F(PlayInDataDir, AShippedShapeThatIsMissingIsNamed) {
    // ship.txt is still there, so the message has to single out the absent file by its full source
    // path.
    fs::remove(shipped / "asteroid.txt");

    const std::string problem = app::play_in_player_data_dir(shipped, data_dir);

    EXPECT_EQ(problem, "Cannot copy " + (shipped / "asteroid.txt").string() + " into " +
                           data_dir.string() + ": No such file or directory");
    EXPECT_EQ(fs::current_path(), scratch.path());
}

TEST(PlayInNoDataDir, IsRefusedWithAReason) {
    EXPECT_NE(app::play_in_player_data_dir("/shipped", fs::path()), "");
}

} // namespace
