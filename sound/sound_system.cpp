/*
 * Searches the environment, then the file system, for a first sign of sound, going on to the
 * device nodes only when no variable, socket or player's file has settled it.
 */
#include "sound/sound_system.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace sound {
namespace {

namespace fs = std::filesystem;

// Unset and set-but-empty both come back as an empty string, so callers need only test empty().
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool present_at(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

bool has_sound_card() {
    std::error_code error;
    // With the error code, a missing /dev/snd gives an empty loop instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator("/dev/snd", error)) {
        // A prefix test: "pcmC0D0p" passes, "controlC0" and "timer" do not.
        if (entry.path().filename().string().rfind("pcmC", 0) == 0) {
            return true;
        }
    }
    return present_at("/dev/dsp");
}

} // namespace

bool sound_system_present() {
    if (!variable("ALSOFT_CONF").empty() || !variable("ALSOFT_DRIVERS").empty() ||
        !variable("PULSE_SERVER").empty()) {
        return true;
    }
    const fs::path runtime = variable("XDG_RUNTIME_DIR");
    // Without this test, an empty base would make "pulse/native" relative to the working
    // directory.
    if (!runtime.empty() &&
        (present_at(runtime / "pulse" / "native") || present_at(runtime / "pipewire-0"))) {
        return true;
    }
    const fs::path home = variable("HOME");
    const fs::path config_home = variable("XDG_CONFIG_HOME");
    // The system's own alsoft.conf comes with the library; only the
    // player's says they set OpenAL up.
    if ((!home.empty() && present_at(home / ".alsoftrc")) ||
        (!config_home.empty() && present_at(config_home / "alsoft.conf"))) {
        return true;
    }
    return has_sound_card();
}

} // namespace sound
