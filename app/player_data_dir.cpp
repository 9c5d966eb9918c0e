#include "app/player_data_dir.h"

#include <QStandardPaths>
#include <filesystem>
#include <system_error>

namespace app {
namespace {

namespace fs = std::filesystem;

QString failure(const QString& what, const fs::path& path, const std::error_code& error) {
    return QStringLiteral("%1 %2: %3")
        .arg(what, QString::fromStdString(path.string()), QString::fromStdString(error.message()));
}

} // namespace

QString play_in_player_data_dir(const QString& shipped_data_dir) {
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (location.isEmpty()) {
        return QStringLiteral("This system names no data directory to play in.");
    }
    const fs::path data_dir = location.toStdString();
    std::error_code error;
    fs::create_directories(data_dir, error);
    if (error) {
        return failure(QStringLiteral("Cannot create the data directory"), data_dir, error);
    }

    const fs::path shipped = shipped_data_dir.toStdString();
    for (const char* name : {"ship.txt", "asteroid.txt"}) {
        const fs::path own = data_dir / name;
        if (fs::exists(own, error)) {
            continue;
        }
        // Without overwrite, so a file that appears meanwhile is kept too.
        fs::copy_file(shipped / name, own, fs::copy_options::none, error);
        if (error && error != std::errc::file_exists) {
            return failure(QStringLiteral("Cannot copy %1 into")
                               .arg(QString::fromStdString((shipped / name).string())),
                           data_dir, error);
        }
    }

    fs::current_path(data_dir, error);
    if (error) {
        return failure(QStringLiteral("Cannot play in the data directory"), data_dir, error);
    }
    return {};
}

} // namespace app
