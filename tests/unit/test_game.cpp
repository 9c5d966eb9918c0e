/*
 * Builds a complete game for a test inside a throwaway working directory. TestGame writes the
 * outline files, creates the form and its driver, and replaces the random source before starting,
 * so that runs repeat. The current directory belongs to the whole process, so scratch directories
 * must be nested, not used side by side.
 */
#include "tests/unit/test_game.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace test {

const char* const kShipOutline = "0,200,140,150:140,150,220,150:220,150,0,200:";
const char* const kRockOutline =
    "0,350,45,300:45,300,90,350:90,350,135,300:135,300,180,350:"
    "180,350,225,300:225,300,270,350:270,350,315,300:315,300,360,350:";

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
    std::random_device entropy;
    for (;;) {
        path_ =
            std::filesystem::temp_directory_path() / ("voidrift-test-" + std::to_string(entropy()));
        // False means the name is taken, so another is drawn; other failures throw before the
        // current directory changes.
        if (std::filesystem::create_directory(path_)) {
            break;
        }
    }
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // Leaves the directory first, since some systems refuse to delete the current one. Error codes
    // keep the destructor from throwing.
    std::filesystem::current_path(previous_, ignored);
    // Lets remove_all empty a directory that a test made read-only.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::write(const std::string& name, const std::string& content) const {
    std::ofstream file(path_ / name, std::ios::binary);
    file << content;
    if (!file) {
        throw std::runtime_error("cannot write " + name);
    }
}

std::string ScratchDirectory::read(const std::string& name) const {
    std::ifstream file(path_ / name, std::ios::binary);
    std::ostringstream content;
    // A missing file gives an empty string, just as an empty file does.
    content << file.rdbuf();
    return content.str();
}

TestGame::TestGame(const std::string& ship, const std::string& rock, std::uint64_t seed,
                   platform::WakePolicy wake_policy) {
    directory.write("ship.txt", ship);
    directory.write("asteroid.txt", rock);
    form = std::make_unique<game::Form1>(seed, nullptr);
    driver = std::make_unique<drivers::headless::HeadlessDriver>(*form, wake_policy);
    platform::Scheduler& scheduler = form->scheduler();
    // Must precede start(), so that numbers drawn from there on use the virtual clock. The lambda
    // refers to the form's own scheduler and must not outlive the form.
    form->world().random = maths::Random(
        seed, [&scheduler] { return static_cast<std::uint64_t>(scheduler.now_us()); });
    driver->start();
}

void TestGame::start_play(const std::string& name) {
    driver->type_text(form->start_screen().Name_box, name);
    driver->click(form->start_screen().Command5);
}

} // namespace test
