"""This process's own connection to an X server, for what must be timed to
the millisecond: keys pressed and released through the XTEST extension, each
call returning once the server has handled the event (xdotool, a program of
its own, takes milliseconds to start), and a window's pixels read back."""

import ctypes
import ctypes.util

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

_ALL_PLANES = 0xFFFFFFFF
_Z_PIXMAP = 2


class _Image(ctypes.Structure):
    # The leading fields of Xlib's XImage, up to what is read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XStringToKeysym.restype = ctypes.c_ulong
_x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XGetImage.restype = ctypes.POINTER(_Image)
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x11.XDestroyImage.argtypes = [ctypes.POINTER(_Image)]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class XClient:
    """A connection to the X display named `display_name` (":1")."""

    def __init__(self, display_name):
        self._display = _x11.XOpenDisplay(display_name.encode())
        if not self._display:
            raise RuntimeError(f"cannot open X display {display_name}")

    def close(self):
        if self._display:
            _x11.XCloseDisplay(self._display)
            self._display = None

    def press(self, key_name):
        self._send_key(key_name, True)

    def release(self, key_name):
        self._send_key(key_name, False)

    def pixels(self, window_id, rect):
        """The raw pixels of a (left, top, width, height) rectangle of a
        window, as bytes: equal bytes, equal pictures."""
        left, top, width, height = rect
        image = _x11.XGetImage(self._display, window_id, left, top, width, height, _ALL_PLANES,
                               _Z_PIXMAP)
        if not image:
            raise RuntimeError(f"cannot read the pixels of window {window_id}")
        try:
            return ctypes.string_at(image.contents.data,
                                    image.contents.bytes_per_line * image.contents.height)
        finally:
            _x11.XDestroyImage(image)

    def _send_key(self, key_name, down):
        keycode = _x11.XKeysymToKeycode(self._display, _x11.XStringToKeysym(key_name.encode()))
        if keycode == 0:
            raise ValueError(f"no key {key_name!r} on this keyboard")
        _xtst.XTestFakeKeyEvent(self._display, keycode, down, 0)
        _x11.XSync(self._display, False)
