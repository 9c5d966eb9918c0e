#include <QMessageBox>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "app/command_line.h"
#include "app/desktop_identity.h"
#include "app/player_data_dir.h"
#include "game/form1.h"
#include "platform/qt/qt_driver.h"

int main(int argc, char** argv) {
    platform::qt::QtDriver driver(argc, argv);
    app::present_as_desktop_application();
    const app::LaunchOptions options = app::read_command_line(*QCoreApplication::instance());
    if (options.play_in_data_dir) {
        // The shipped shapes lie where the install put them beside the
        // program, so an unpacked tree works wherever it lands.
        const QString problem = app::play_in_player_data_dir(
            QCoreApplication::applicationDirPath() + QStringLiteral("/" VOIDRIFT_SHIPPED_DATA));
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(problem));
            QMessageBox::critical(nullptr, QStringLiteral("Voidrift II"), problem);
            return 1;
        }
    }

    const auto wall_clock = [] {
        return static_cast<std::uint64_t>(
            std::chrono::system_clock::now().time_since_epoch().count());
    };
    game::Form1 form(wall_clock(), wall_clock);
    return driver.run(form);
}
