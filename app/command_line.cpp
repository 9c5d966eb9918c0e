/*
 * Turns the command line into LaunchOptions, or ends the process when there is nothing to launch.
 * A short-lived application object supplies the arguments, and the checks run in a fixed order:
 * parse errors, help, version, stray arguments, empty demo names, then both demo options at once.
 * Each failed check exits, so the code that fills the options at the end can count on at most one
 * demo option, and on its having a name.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace app {

LaunchOptions read_command_line(int& argc, char** argv) {
    // Destroyed when this function returns, which lets the caller build its own application object
    // afterwards; Qt allows only one at a time.
    const QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(VOIDRIFT_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "An arcade space shooter in white lines on black.\n"
        "The shapes are read from ship.txt and asteroid.txt, and the score is written to "
        "highscores.txt, in the working directory unless --play-in-data-dir is given."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();

    const QCommandLineOption play_in_data_dir(
        QStringLiteral("play-in-data-dir"),
        QStringLiteral("Play in your own data directory, which starts with copies of the "
                       "shipped shapes; the desktop menu's entry starts the game this way."));
    parser.addOption(play_in_data_dir);

    const QCommandLineOption mute(
        QStringLiteral("mute"),
        QStringLiteral("Start with the sound muted; M mutes and unmutes it during play, "
                       "and the choice is kept for the next start."));
    parser.addOption(mute);

    const QCommandLineOption record(
        QStringLiteral("record"),
        QStringLiteral("Play as usual and record the game into the demo file <demo>. Where <demo> "
                       "is a folder (an existing directory, or a name ending in /), the demo "
                       "goes there under a new name from the date and time, such as "
                       "2027-01-05_14-03-09.demo, and the summary at the end names it."),
        QStringLiteral("demo"));
    parser.addOption(record);
    const QCommandLineOption replay(
        QStringLiteral("replay"),
        QStringLiteral("Play the demo file <demo> back in the window at its recorded pace; "
                       "Esc ends it. voidrift-replay replays a demo with no window."),
        QStringLiteral("demo"));
    parser.addOption(replay);

    // A mistake on the command line ends the program as Qt ends it, with the
    // usage line added.
    const auto refuse = [&parser](const QString& problem) {
        // The help text begins with the usage line, so the section before its first newline is
        // that line alone.
        std::fprintf(stderr, "%s: %s\n%s\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(problem), qPrintable(parser.helpText().section(u'\n', 0, 0)));
        std::exit(1);
    };
    // parse() only reports a failure, where process() would print and exit by itself, so help and
    // version are acted on by hand below. As errors come first, --help beside an unknown option is
    // refused with status 1.
    if (!parser.parse(QCoreApplication::arguments())) {
        refuse(parser.errorText());
    }
    if (parser.isSet(help)) {
        parser.showHelp();
    }
    if (parser.isSet(version)) {
        parser.showVersion();
    }
    if (!parser.positionalArguments().isEmpty()) {
        refuse(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments()[0]));
    }
    for (const QCommandLineOption* option : {&record, &replay}) {
        // `--record=` counts as set but has an empty value. Let through, it would start an
        // ordinary game, since an empty string in LaunchOptions means no request.
        if (parser.isSet(*option) && parser.value(*option).isEmpty()) {
            refuse(QStringLiteral("--%1 needs the name of a demo file.").arg(option->names()[0]));
        }
    }
    if (parser.isSet(record) && parser.isSet(replay)) {
        refuse(QStringLiteral("--record and --replay cannot go together."));
    }

    LaunchOptions options;
    options.play_in_data_dir = parser.isSet(play_in_data_dir);
    options.mute = parser.isSet(mute);
    // Taken from where the program starts, before it may move to the
    // player's data directory.
    const auto absolute = [&parser](const QCommandLineOption& option) {
        return parser.isSet(option)
                   ? QFileInfo(parser.value(option)).absoluteFilePath().toStdString()
                   : std::string();
    };
    options.record = absolute(record);
    if (parser.isSet(record)) {
        // Judged on the name as typed and from the starting directory: `runs/` is a folder even if
        // nothing exists there, while `runs` is one only if that directory already exists.
        const QString named = parser.value(record);
        options.record_into_folder = named.endsWith(u'/') || QFileInfo(named).isDir();
    }
    options.replay = absolute(replay);
    return options;
}

} // namespace app
