#pragma once

namespace app {

// Gives the running game the name and icon that the desktop knows
// it by: the desktop file name lets Wayland compositors and X11 docks match
// the window with its menu entry, and the icon shows in the window's frame
// and task switcher; the sound server's mixer lists the game by them too.
// Call once the application exists, before sound starts.
void present_as_desktop_application();

} // namespace app
