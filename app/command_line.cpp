#include "app/command_line.h"

#include <QCommandLineParser>

namespace app {

LaunchOptions read_command_line(const QCoreApplication& application) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "An arcade space shooter in white lines on black.\n"
        "The shapes are read from ship.txt and asteroid.txt, and the score is written to "
        "highscores.txt, in the working directory unless --play-in-data-dir is given."));
    parser.addHelpOption();
    parser.addVersionOption();

    const QCommandLineOption play_in_data_dir(
        QStringLiteral("play-in-data-dir"),
        QStringLiteral("Play in your own data directory, which starts with copies of the "
                       "shipped shapes; the desktop menu's entry starts the game this way."));
    parser.addOption(play_in_data_dir);

    parser.process(application);

    LaunchOptions options;
    options.play_in_data_dir = parser.isSet(play_in_data_dir);
    return options;
}

} // namespace app
