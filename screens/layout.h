#pragma once

namespace screens {

// Places a widget in twips inside its container.
template <typename Widget>
void place(Widget& widget, float left, float top, float width, float height) {
    widget.Left = left;
    widget.Top = top;
    widget.Width = width;
    widget.Height = height;
}

// Centres a widget on the window's outer size, in single precision as every
// menu and the name frame are centred.
template <typename Widget>
void centre(Widget& widget, float window_width, float window_height) {
    widget.Left = window_width / 2 - widget.Width / 2;
    widget.Top = window_height / 2 - widget.Height / 2;
}

} // namespace screens
