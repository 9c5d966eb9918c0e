#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "drivers/headless/headless_driver.h"
#include "game/form1.h"

namespace test {

// A temporary working directory for one test, removed afterwards; the game
// reads its outline files from and writes its score file to the current
// directory.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// Outline texts small enough to reason about in tests: a craft of 3
// segments of radius 200 and a rock of 8 segments of radius 350.
extern const char* const kShipOutline;
extern const char* const kRockOutline;

// A game loaded on the headless driver in its own scratch directory, with a
// fixed seed and a clock that reads the virtual time. The virtual clock wakes
// as `wake_policy` says.
struct TestGame {
    explicit TestGame(const std::string& ship = kShipOutline,
                      const std::string& rock = kRockOutline, std::uint64_t seed = 1,
                      platform::WakePolicy wake_policy = platform::WakePolicy::every_due_instant);

    ScratchDirectory directory;
    std::unique_ptr<game::Form1> form;
    std::unique_ptr<drivers::headless::HeadlessDriver> driver;

    world::Space_object& craft() { return form->world().objects[0]; }
    world::Space_object& rock(int index) {
        return form->world().objects[static_cast<std::size_t>(index)];
    }
    // Types the name and clicks "That's my name!".
    void start_play(const std::string& name = "Ann");
};

} // namespace test
