"""Demos cross between the page and the desktop build: a game recorded in
the page replays natively, exactly; a demo replayed on screen in the page
ends on the HUD digits the native replay reports."""

import glob
import os
import subprocess
import tempfile
import unittest

# page_session puts the desktop's player's-eye helpers (tests/e2e) in reach.
from page_session import PageTestCase, play_to_game_over  # isort: skip
import picture
from polling import wait_for
from seven_segments import read_lives, read_points

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GOLDEN = os.path.join(ROOT, "tests", "golden")
SUMMARY_FIELDS = ("points", "lives", "frames", "checksum", "score line")
REPLAY_TIMEOUT_S = 600


def native_replay():
    program = os.environ.get("VOIDRIFT_NATIVE_REPLAY")
    if not program or not os.access(program, os.X_OK):
        raise unittest.SkipTest("VOIDRIFT_NATIVE_REPLAY names no native voidrift-replay")
    return program


def summary(text):
    """The game's summary lines (points, lives, frames, checksum, score line)."""
    fields = {}
    for line in text.splitlines():
        name, _, value = line.partition(": ")
        if name in SUMMARY_FIELDS and name not in fields:
            fields[name] = value
    return fields


class CrossReplayTest(PageTestCase):
    def replay_in_page(self, demo_path):
        """Replays the demo on screen in a new visit; returns the visit and
        the game's picture at the end."""
        page = self.visit("")
        page.pick_file("vr-demo-file", demo_path)
        wait_for(page.output, lambda text: "playback finished" in text, REPLAY_TIMEOUT_S,
                 "the replay in the page to finish")
        # The area takes the recorded window's size; a browser window that
        # holds it shows it unscaled.
        width, height = page.script("return [voidriftPage.areaWidth, voidriftPage.areaHeight]")
        page.browser.set_window_size(max(1024, width + 100), max(900, height + 200))
        wait_for(lambda: page.script("return voidriftPage.scale"), lambda scale: scale == 1, 5,
                 "the area at its own size")
        return page, page.screenshot()

    def assert_hud_shows(self, shot, expected):
        # After the last life the game counts lives down to -1; the readout
        # stops at 00.
        lives = max(int(expected["lives"].split()[0]), 0)
        points = int(expected["points"].split()[0])
        shown = read_points(shot) + read_lives(shot)
        wanted = f"{points:04d}{lives:02d}"
        # A game played freely may end with a rock lying over a cell, which
        # the reader gives as "?"; every cell it can read must agree, and a
        # rock covers no more than two of the six.
        self.assertLessEqual(shown.count("?"), 2, shown)
        for cell, (seen, digit) in enumerate(zip(shown, wanted)):
            if seen != "?":
                self.assertEqual(seen, digit, f"cell {cell} of {shown!r}, expected {wanted!r}")

    def test_a_game_recorded_in_the_page_replays_natively_and_on_screen(self):
        replay = native_replay()
        page = self.visit("?record&timing")
        page.confirm_name("Pip Ok")
        page.key_down("space")
        play_to_game_over(page)
        page.key_up("space")
        page.key("escape")
        page.wait_for_picture(picture.options_menu_shown, "the options menu")
        page.click("Exit")
        wait_for(page.output, lambda text: "score line:" in text, 10, "the recording's summary")
        recorded = summary(page.output())
        demo = page.read_file("recorded.demo")
        self.assertIsNotNone(demo, "no demo in the page's storage")

        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "from-the-page.demo")
            with open(path, "wb") as file:
                file.write(demo)
            with self.subTest("replayed on screen in the page"):
                replayed, shot = self.replay_in_page(path)
                self.assertIn("replayed exactly", replayed.output())
                self.assert_hud_shows(shot, recorded)
            with self.subTest("replayed natively"):
                result = subprocess.run([replay, path], capture_output=True, text=True,
                                        timeout=300)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertEqual(summary(result.stdout), recorded)

    def test_golden_demos_replayed_in_the_page_end_on_the_native_digits(self):
        demos = sorted(glob.glob(os.path.join(GOLDEN, "*.demo")))
        if not demos:
            self.skipTest("tests/golden holds no golden demos")
        for demo in demos:
            with self.subTest(demo=os.path.basename(demo)):
                with open(os.path.splitext(demo)[0] + ".summary") as file:
                    expected = summary(file.read())
                page, shot = self.replay_in_page(demo)
                self.assertIn("replayed exactly", page.output())
                self.assert_hud_shows(shot, expected)


if __name__ == "__main__":
    unittest.main()
