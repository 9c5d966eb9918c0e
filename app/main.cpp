#include <chrono>
#include <cstdint>

#include "game/form1.h"
#include "platform/qt/qt_driver.h"

int main(int argc, char** argv) {
    platform::qt::QtDriver driver(argc, argv);
    const auto wall_clock = [] {
        return static_cast<std::uint64_t>(
            std::chrono::system_clock::now().time_since_epoch().count());
    };
    game::Form1 form(wall_clock(), wall_clock);
    return driver.run(form);
}
