"""Outline files the game cannot use: one of 32767 bytes or more, or one
that holds no outline at all, is named in a message box, and the game
starts all the same without that shape. One missing from the working
directory of an installed game is read from the shapes it ships."""

import os
import unittest

import layout
import picture
from game_session import CAPTION, GameSession, GameTestCase, frame_rate
from polling import wait_for

DIALOG_TIMEOUT_S = 10
LIMIT_BYTES = 32767
CRAFT_BOX = picture.around(layout.craft_centre(), 16)


def shipped_outline_padded_to(name, size):
    """The shipped shape followed by blanks, which the loader skips, up to
    exactly `size` bytes: only the length decides whether it is read."""
    with open(os.path.join(os.environ["VOIDRIFT_DATA_DIR"], name), "rb") as file:
        shape = file.read()
    return shape + b" " * (size - len(shape))


class OutlineFileTest(GameTestCase):
    def test_files_at_the_limit_or_without_an_outline(self):
        def padded(sizes):
            return {name: shipped_outline_padded_to(name, size) for name, size in sizes.items()}
        cases = [
            # (files, message boxes expected, craft drawn, rocks drawn)
            (padded({"ship.txt": LIMIT_BYTES, "asteroid.txt": LIMIT_BYTES - 1}), 1, False, True),
            (padded({"ship.txt": LIMIT_BYTES - 1, "asteroid.txt": LIMIT_BYTES}), 1, True, False),
            (padded({"ship.txt": LIMIT_BYTES - 1, "asteroid.txt": LIMIT_BYTES - 1}), 0, True,
             True),
            (padded({"ship.txt": LIMIT_BYTES, "asteroid.txt": LIMIT_BYTES}), 2, False, False),
            ({"ship.txt": b""}, 1, False, True),
            ({"asteroid.txt": b" \r\n"}, 1, True, False),
        ]
        for files, message_boxes, craft_drawn, rocks_drawn in cases:
            with self.subTest(sizes={name: len(content) for name, content in files.items()}):
                game = self.start_game(files)
                self.check_start(game, message_boxes, craft_drawn, rocks_drawn)
                game.close()

    def test_an_installed_game_reads_the_shapes_a_folder_lacks_from_the_shipped_ones(self):
        # Started from a terminal in a folder of the player's: a shape that
        # is not there comes from the install, with no message; one that is
        # there is the player's, and still gets its message when it is bad.
        cases = [
            # (files in the folder, message boxes expected, craft drawn)
            ({}, 0, True),
            ({"ship.txt": b""}, 1, False),
        ]
        for files, message_boxes, craft_drawn in cases:
            with self.subTest(files=sorted(files)):
                game = GameSession(self.installed_tree(), None, files)
                self.addCleanup(game.close)
                self.check_start(game, message_boxes, craft_drawn, rocks_drawn=True)
                self.assertEqual(
                    sorted(name for name in os.listdir(game.workdir) if name.endswith(".txt")),
                    sorted(files), "shapes copied into the player's folder")
                game.close()

    def check_start(self, game, message_boxes, craft_drawn, rocks_drawn):
        """Closes the message boxes the start shows, starts play, and checks
        whether the craft and the rocks are drawn."""
        for _ in range(message_boxes):
            self.close_message_box(game)
        # Start-up has run to its end once the frame-rate timer ticks: the
        # box holds up every timer while it is open.
        game.wait_for_caption(lambda caption: frame_rate(caption) == 0,
                              "start-up to finish", DIALOG_TIMEOUT_S)
        self.assertEqual(game.dialogs(), [], "a message box too many")

        game.confirm_name("Ada")
        shot = game.wait_for_picture(
            lambda shot: not craft_drawn or shot.white_count(CRAFT_BOX) > 0,
            "the craft to be drawn")
        self.assertEqual(shot.white_count(CRAFT_BOX) > 0, craft_drawn, "craft drawn")
        # Rocks start on the window's edges, partly in sight at once (the
        # start banner may still hide a few).
        rocks = picture.play_area_strokes(shot, [CRAFT_BOX, layout.BANNER])
        self.assertEqual(rocks > 0, rocks_drawn, "rocks drawn")

    def close_message_box(self, game):
        dialog = wait_for(game.dialogs, lambda found: len(found) == 1, DIALOG_TIMEOUT_S,
                          "the message box")[0]
        self.assertEqual(game.caption(), CAPTION, "timers ticked under the message box")
        game.focus(dialog)
        game.key("Return")
        wait_for(game.dialogs, lambda found: dialog not in found, DIALOG_TIMEOUT_S,
                 "the message box to close")


if __name__ == "__main__":
    unittest.main()
