"""Where the window opens under openbox: its outer frame centred on the
1280 x 1024 screen, and all of the frame on screen, however Qt scales it."""

import re
import subprocess

from game_session import GameTestCase
from polling import wait_for

SCREEN = (1280, 1024)
PLACED_TIMEOUT_S = 10


class PlacementTest(GameTestCase):
    @staticmethod
    def frame_of(game):
        """The window's outer frame on the screen: left, top, width, height.
        (xdotool's position of a framed window adds the frame's offset to it
        once more: xwininfo gives the client's own.)"""
        def read(command):
            return subprocess.run(command, env=game.env, capture_output=True, text=True,
                                  timeout=20).stdout
        client = read(["xwininfo", "-id", str(game.window())])
        x, y, width, height = (int(re.search(rf"{name}:\s+(-?\d+)", client).group(1))
                               for name in ("Absolute upper-left X", "Absolute upper-left Y",
                                            "Width", "Height"))
        extents = read(["xprop", "-id", str(game.window()), "_NET_FRAME_EXTENTS"])
        left, right, top, bottom = map(int, re.findall(r"\d+", extents.partition("=")[2]))
        return x - left, y - top, width + left + right, height + top + bottom

    def test_the_outer_frame_opens_centred(self):
        game = self.start_game(window_manager="openbox")

        def centred(frame):
            x, y, width, height = frame
            return (abs(x - (SCREEN[0] - width) // 2) <= 1 and
                    abs(y - (SCREEN[1] - height) // 2) <= 1)
        wait_for(lambda: self.frame_of(game), centred, PLACED_TIMEOUT_S,
                 "the frame centred on the screen")

    def test_a_doubled_window_too_wide_for_the_screen_keeps_its_frame_on_it(self):
        # 679 x 485 pixels doubled: too wide for the screen, not too high.
        game = self.start_game(environment={"QT_SCALE_FACTOR": "2"}, window_manager="openbox")

        # A frame edge of one device pixel is half a pixel of Qt's: the frame
        # may start one pixel in.
        def on_screen(frame):
            x, y, _, height = frame
            return 0 <= x <= 1 and y >= 0 and y + height <= SCREEN[1]
        wait_for(lambda: self.frame_of(game), on_screen, PLACED_TIMEOUT_S,
                 "the frame's left edge and caption on the screen")
