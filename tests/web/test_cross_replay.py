"""Demos cross between the page and the desktop build: a game recorded in
the page replays natively, exactly; a demo replayed on screen in the page
ends on the HUD digits the native replay reports."""

import glob
import os
import subprocess
import tempfile
import unittest

# page_session puts the desktop's player's-eye helpers (tests/e2e) in reach.
from page_session import (BROWSER_TIMEOUT_S, FRAME_RATE_TIMER, FRAME_TIMER,  # isort: skip
                          FRAMES_PER_SECOND, PageTestCase, TickCount,
                          play_to_game_over)
import golden_demo
import layout
import picture
from polling import wait_for
from seven_segments import LIVES_CELLS, POINTS_CELLS, misread_cells, read_lives, read_points

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GOLDEN = os.path.join(ROOT, "tests", "golden")
SUMMARY_FIELDS = ("points", "lives", "frames", "checksum", "score line")
# A replay's course is the demo's at any pace: the page replays it on a
# clock eight times as fast as the real one.
REPLAY_CLOCK_RATE = 8
# The golden demo that leaves the end of its game on the design size, with
# "GAME OVER" where the layout has it (tests/golden/README.md).
GAME_OVER_ON_SCREEN = "lives_lost.demo"
# After its last frame a demo may go on for what its player did after the
# game (the options menu, Exit): up to two minutes of the frame-rate timer's
# half-second ticks.
REPLAY_TICKS_AFTER_PLAY = 2 * 60 * 2
# A readout cell is 120 x 240 twips; its picture, with the pixel its
# right and bottom strokes take.
CELL_TWIPS = (135, 255)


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


def readout_cells(shot):
    """The white pixels of each readout cell, rocks over them included."""
    return [shot.white_pixels(layout.rect(left, top, *CELL_TWIPS))
            for left, top in POINTS_CELLS + LIVES_CELLS]


class CrossReplayTest(PageTestCase):
    def replay_in_page(self, page, demo_path, recorded):
        """Replays the demo on screen in `page`, allowing its recorded
        frames; returns the game's picture at the end."""
        page.replay_demo(demo_path)
        # Frames and, before and after play, the frame-rate timer's ticks:
        # a replay's own progress, whatever it shows.
        ticks = TickCount(page, FRAME_TIMER, FRAME_RATE_TIMER)
        frames = int(recorded["frames"])
        page.wait_in_play(page.output, lambda text: "playback finished" in text,
                          frames + frames // (FRAMES_PER_SECOND // 2) + REPLAY_TICKS_AFTER_PLAY,
                          "the replay in the page to finish", ticks)
        # The area takes the recorded window's size; a browser window that
        # holds it shows it unscaled.
        width, height = page.script("return [voidriftPage.areaWidth, voidriftPage.areaHeight]")
        page.browser.set_window_size(max(1024, width + 100), max(900, height + 200))
        wait_for(lambda: page.script("return voidriftPage.fitted && voidriftPage.scale"),
                 lambda scale: scale == 1, BROWSER_TIMEOUT_S, "the area at its own size")
        # The canvases take their new size as the page paints, at the next
        # display frame: a frame asked for now comes after that paint.
        page.browser.execute_async_script(
            "var done = arguments[0]; requestAnimationFrame(function() { done(); });")
        return page.screenshot()

    def test_a_game_recorded_in_the_page_replays_natively_and_on_screen(self):
        replay = native_replay()
        page = self.visit("?record&timing")
        page.confirm_name("Pip Ok")
        page.key_down("space")
        play_to_game_over(page)
        page.key_up("space")
        # Where the rocks stopped is the wall clock's doing: one may lie over
        # a readout cell. The replay must show the very same cells.
        ended = page.wait_for_picture(
            lambda shot: picture.label_shown(shot, layout.GAME_OVER_LABEL), "\"GAME OVER\"")
        page.key("escape")
        page.wait_for_picture(picture.options_menu_shown, "the options menu")
        page.click("Exit")
        wait_for(page.output, lambda text: "score line:" in text, BROWSER_TIMEOUT_S,
                 "the recording's summary")
        recorded = summary(page.output())
        demo = page.recorded_demo()
        self.assertIsNotNone(demo, "no demo in the page's storage")

        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "from-the-page.demo")
            with open(path, "wb") as file:
                file.write(demo)
            with self.subTest("replayed on screen in the page"):
                replayed = self.visit("", clock_rate=REPLAY_CLOCK_RATE)
                shot = self.replay_in_page(replayed, path, recorded)
                self.assertIn("replayed exactly", replayed.output())
                self.assertEqual(summary(replayed.output()), recorded)
                self.assertTrue(readout_cells(shot) == readout_cells(ended),
                                f"the replay ends on {read_points(shot)} {read_lives(shot)}, "
                                f"the game ended on {read_points(ended)} {read_lives(ended)}")
                # Every cell no rock lies over shows the summary's digits.
                self.assertEqual(misread_cells(shot, *golden_demo.readouts(recorded)), [])
            with self.subTest("replayed natively"):
                result = subprocess.run([replay, path], capture_output=True, text=True,
                                        timeout=300)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertEqual(summary(result.stdout), recorded)

    def test_a_demo_past_a_bound_is_refused_in_the_page_as_natively(self):
        # A demo anyone can hand to anyone: a golden demo's header, then more
        # clock readings in a row than any game takes. The page must refuse it
        # at the same line with the same words, not hold every reading.
        replay = native_replay()
        with open(os.path.join(GOLDEN, GAME_OVER_ON_SCREEN)) as file:
            header = [next(file), next(file)]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "flood.demo")
            with open(path, "w") as file:
                file.writelines(header + ["clock 0\n"] * 40000)
            result = subprocess.run([replay, path], capture_output=True, text=True, timeout=300)
            self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
            # "PATH:LINE: what", the path being where each replay found it.
            refusal = result.stderr.strip().splitlines()[-1][len(path):]
            page = self.visit("")
            page.replay_demo(path)
            # The refusal comes before the replay's first frame.
            text = wait_for(page.output, lambda text: "playback finished" in text,
                            BROWSER_TIMEOUT_S, "the replay's verdict")
            self.assertIn(refusal, text)

    def test_golden_demos_replayed_in_the_page_end_on_the_native_digits(self):
        demos = sorted(glob.glob(os.path.join(GOLDEN, "*.demo")))
        if not demos:
            self.skipTest("tests/golden holds no golden demos")
        # One browser replays them in turn, as a player picks one demo after
        # another.
        page = self.visit("", clock_rate=REPLAY_CLOCK_RATE)
        for demo in demos:
            with self.subTest(demo=os.path.basename(demo)):
                with open(os.path.splitext(demo)[0] + ".summary") as file:
                    expected = summary(file.read())
                shot = self.replay_in_page(page, demo, expected)
                self.assertIn("replayed exactly", page.output())
                self.assertEqual(summary(page.output()), expected)
                # A golden demo leaves nothing to chance, where its rocks end
                # included: every cell reads.
                self.assertEqual((read_points(shot), read_lives(shot)),
                                 golden_demo.readouts(expected))
                if os.path.basename(demo) == GAME_OVER_ON_SCREEN:
                    self.assertTrue(picture.label_shown(shot, layout.GAME_OVER_LABEL),
                                    "no \"GAME OVER\"")


if __name__ == "__main__":
    unittest.main()
