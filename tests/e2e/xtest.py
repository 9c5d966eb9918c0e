"""Keys pressed and released through the X server's XTEST extension from
this process, for the tests that must know when a key went down or came up:
each call returns once the server has handled the event (xdotool, a program
of its own, takes milliseconds to start)."""

import ctypes
import ctypes.util

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XStringToKeysym.restype = ctypes.c_ulong
_x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class Keyboard:
    """The keyboard of the X display named `display_name` (":1")."""

    def __init__(self, display_name):
        self._display = _x11.XOpenDisplay(display_name.encode())
        if not self._display:
            raise RuntimeError(f"cannot open X display {display_name}")

    def close(self):
        if self._display:
            _x11.XCloseDisplay(self._display)
            self._display = None

    def press(self, key_name):
        self._send(key_name, True)

    def release(self, key_name):
        self._send(key_name, False)

    def _send(self, key_name, down):
        keycode = _x11.XKeysymToKeycode(self._display, _x11.XStringToKeysym(key_name.encode()))
        if keycode == 0:
            raise ValueError(f"no key {key_name!r} on this keyboard")
        _xtst.XTestFakeKeyEvent(self._display, keycode, down, 0)
        _x11.XSync(self._display, False)
