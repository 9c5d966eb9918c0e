/*
 * Builds the window's colours and font as fresh values for the caller to apply.
 */
#include "drivers/qt/window_style.h"

namespace drivers::qt {

QPalette white_on_black_palette() {
    QPalette palette;
    // Both groups get the same colours, so the look does not change when the window loses the
    // focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, Qt::black);
        palette.setColor(group, QPalette::WindowText, Qt::white);
        palette.setColor(group, QPalette::Base, Qt::black);
        palette.setColor(group, QPalette::AlternateBase, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::white);
        palette.setColor(group, QPalette::Button, QColor(48, 48, 48));
        palette.setColor(group, QPalette::ButtonText, Qt::white);
        palette.setColor(group, QPalette::Mid, QColor(128, 128, 128));
        palette.setColor(group, QPalette::Highlight, QColor(64, 96, 160));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    // Disabled controls get only their backgrounds here; their other roles keep the colours
    // QPalette starts with.
    palette.setColor(QPalette::Disabled, QPalette::Window, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Base, Qt::black);
    return palette;
}

// Sized in pixels, so the text does not follow the screen's density: 8.25 * 96 / 72 = 11.
QFont control_font() {
    QFont font(QStringLiteral("DejaVu Sans"));
    // 8.25 points at the 96 dots per inch that 15 twips per pixel stands for.
    font.setPixelSize(11);
    return font;
}

} // namespace drivers::qt
