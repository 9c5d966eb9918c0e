"""Runs the command it is given on an X display of its own, with Qt's X11
platform: an Xvfb started for it and stopped once it ends, as each
player's-eye test starts its own (e2e/x_display.py). Exits with the
command's status."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from x_display import XDisplay, start_child, stop_child


def main(command):
    display = XDisplay()
    try:
        env = display.environment()
        env["QT_QPA_PLATFORM"] = "xcb"
        child = start_child(command, env=env)
        try:
            return child.wait()
        finally:
            stop_child(child)
    finally:
        display.stop()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
