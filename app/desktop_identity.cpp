#include "app/desktop_identity.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <cstdlib>

namespace app {

void present_as_desktop_application() {
    QGuiApplication::setDesktopFileName(QStringLiteral(VOIDRIFT_APPLICATION_ID));
    // The icons are built into the program, so a game run from its build
    // tree or an unpacked package shows its icon as the installed one does.
    // They are read as the PNGs they are: a reader left to guess the format
    // first asks every image plugin (GIF, ICO, JPEG with libjpeg), which
    // costs the launch time and memory of loading them all.
    QIcon icon;
    for (const int size : {VOIDRIFT_WINDOW_ICON_SIZES}) {
        QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    QApplication::setWindowIcon(icon);
    // The sound server (PulseAudio, or PipeWire's) lists the game's sound
    // by the menu entry's name and icon, not by the program file's name,
    // which OpenAL would give it. Read when sound starts; a player's own
    // setting wins.
    setenv("PULSE_PROP_OVERRIDE",
           "application.name='Voidrift II' application.icon_name='" VOIDRIFT_APPLICATION_ID
           "' media.role=game",
           0);
}

} // namespace app
