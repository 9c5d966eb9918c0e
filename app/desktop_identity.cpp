#include "app/desktop_identity.h"

#include <QApplication>
#include <QIcon>

namespace app {

void present_as_desktop_application() {
    QGuiApplication::setDesktopFileName(QStringLiteral(VOIDRIFT_APPLICATION_ID));
    // The icons are built into the program, so a game run from its build
    // tree or an unpacked package shows its icon as the installed one does.
    QIcon icon;
    for (const int size : {VOIDRIFT_ICON_SIZES}) {
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
}

} // namespace app
