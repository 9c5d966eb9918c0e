#include "app/player_data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

std::string failure(const std::string& what, const fs::path& path, const std::error_code& error) {
    return what + " " + path.string() + ": " + error.message();
}

std::string variable(const Environment& environment, const char* name) {
    return environment(name).value_or(std::string());
}

} // namespace

std::optional<std::string> process_environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

std::string home_from_password_database() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    // The suggested size is only a hint: a long entry asks for more room.
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    return found != nullptr && found->pw_dir != nullptr ? found->pw_dir : "";
}

namespace {

// The game's folder under an XDG base directory: the one `variable_name`
// names when that is an absolute path, else `under_home` in the home
// directory; empty when there is no home directory.
fs::path game_dir_under(const Environment& environment, const char* variable_name,
                        const fs::path& under_home) {
    const fs::path base = variable(environment, variable_name);
    if (base.is_absolute()) {
        return base / "voidrift";
    }
    std::string home = variable(environment, "HOME");
    if (home.empty()) {
        home = home_from_password_database();
    }
    if (home.empty()) {
        return {};
    }
    return fs::path(home) / under_home / "voidrift";
}

} // namespace

fs::path player_data_dir(const Environment& environment) {
    return game_dir_under(environment, "XDG_DATA_HOME", fs::path(".local") / "share");
}

fs::path player_config_dir(const Environment& environment) {
    return game_dir_under(environment, "XDG_CONFIG_HOME", ".config");
}

std::string play_in_player_data_dir(const fs::path& shipped_data_dir, const fs::path& data_dir) {
    if (data_dir.empty()) {
        return "This system names no home directory to keep your data in.";
    }
    std::error_code error;
    fs::create_directories(data_dir, error);
    if (error) {
        return failure("Cannot create the data directory", data_dir, error);
    }

    for (const char* name : {"ship.txt", "asteroid.txt"}) {
        const fs::path own = data_dir / name;
        if (fs::exists(own, error)) {
            continue;
        }
        // Without overwrite, so a file that appears meanwhile is kept too.
        fs::copy_file(shipped_data_dir / name, own, fs::copy_options::none, error);
        if (error && error != std::errc::file_exists) {
            return failure("Cannot copy " + (shipped_data_dir / name).string() + " into", data_dir,
                           error);
        }
    }

    fs::current_path(data_dir, error);
    if (error) {
        return failure("Cannot play in the data directory", data_dir, error);
    }
    return {};
}

} // namespace app
