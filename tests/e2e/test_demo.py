"""A game recorded in the real window, replayed with no window and replayed
on screen: all three must end in the same world.

A seeded random player holds keys, jumps through hyperspace, opens and
closes the options menu and resizes the window; the smallest window then
brings the game to its end. The recording's summary, the HUD digits read off the
screen and highscores.txt are what the replays must match. (How the screen
of a playback shows a game's end is checked on a golden demo, whose last
picture stays: test_game_over.py.)
"""

import os
import random
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import layout
import picture
from game_session import SMALLEST_WINDOW_GAME_OVER_FRAMES, GameSession, GameTestCase
from golden_demo import readouts, summary
from polling import wait_for
from seven_segments import misread_cells

PLAYER_SEED = 20261217
PICTURE_TIMEOUT_S = 10
# These only stop a hang: the headless replay runs as fast as it can, the
# playback on screen at the recorded pace.
REPLAY_TIMEOUT_S = 60
PLAYBACK_TIMEOUT_S = 180
HELD_KEYS = ("Left", "Right", "Up", "Down", "space")


def end_of_game_digits(session, saved):
    """The points and lives readouts that show the score `saved` (the bytes
    of highscores.txt), once "GAME OVER" shows them. The rocks stopped where
    the smallest window held them, over the readouts at times: a cell under
    one reads as "?", neither right nor wrong."""
    points = re.match(rb"^Ada,(\d+):\r\n$", saved)
    if points is None:
        raise AssertionError(f"highscores.txt holds {saved!r}")
    wanted = (f"{int(points.group(1)):04d}", "00")

    def end_of_game():
        shot = session.screenshot()
        return picture.label_shown(shot, layout.GAME_OVER_LABEL), misread_cells(shot, *wanted)
    wait_for(end_of_game, lambda seen: seen == (True, []), PICTURE_TIMEOUT_S,
             f"\"GAME OVER\" and the readouts {wanted}")
    return wanted


def quoted(data):
    """Bytes as a demo writes a text: quoted, escaped outside printable ASCII."""
    out = []
    for byte in data:
        if byte in b'"\\':
            out.append("\\" + chr(byte))
        elif 0x20 <= byte < 0x7f:
            out.append(chr(byte))
        else:
            out.append(f"\\x{byte:02x}")
    return '"' + "".join(out) + '"'


def long_demo(data_dir, seconds):
    """A demo of the game left alone at its start screen for `seconds`."""
    version = subprocess.run([os.environ["VOIDRIFT_BINARY"], "--version"], capture_output=True,
                             text=True, check=True).stdout.split()[-1]
    lines = [f"voidrift-demo 2 {version}", "seed 1", "size 0 10185 7275 10185 7275", "load 0"]
    for name in ("ship.txt", "asteroid.txt"):
        with open(os.path.join(data_dir, name), "rb") as file:
            content = file.read()
        lines.append(f'file "{name}" 1 {len(content)} "" {quoted(content)}')
    lines.append("resize 0")
    lines += [f"wake {tick * 15625}" for tick in range(1, seconds * 64)]
    return "\n".join(lines) + "\n"


class DemoTest(GameTestCase):
    def start_session(self, arguments):
        session = GameSession(os.environ["VOIDRIFT_BINARY"], os.environ["VOIDRIFT_DATA_DIR"],
                              arguments=arguments)
        self.addCleanup(session.close)
        return session

    def play_like_a_random_player(self, game, player):
        for _ in range(6):
            key = player.choice(HELD_KEYS)
            game.key_down(key)
            time.sleep(player.uniform(0.2, 0.6))
            game.key_up(key)
        game.key("Return")
        game.key("Escape")
        game.wait_for_picture(picture.options_menu_shown, "the options menu")
        game.key("Escape")
        game.wait_for_picture(picture.options_menu_hidden, "the options menu to close")
        game.resize(player.randint(400, 600), player.randint(300, 450))
        game.key_down("space")
        time.sleep(player.uniform(0.3, 0.8))
        game.key_up("space")

    def record(self):
        game = self.start_session(["--record", "game.demo"])
        game.confirm_name("Ada")
        self.play_like_a_random_player(game, random.Random(PLAYER_SEED))
        game.resize(*layout.SMALLEST_CLIENT_SIZE)
        saved = game.wait_in_play(game.high_scores,
                                  lambda content: content and content.endswith(b"\r\n"),
                                  SMALLEST_WINDOW_GAME_OVER_FRAMES, "highscores.txt")
        game.resize(*layout.CLIENT_SIZE)
        digits = end_of_game_digits(game, saved)
        game.focus()
        game.key("Escape")
        game.wait_for_picture(picture.options_menu_shown, "the options menu")
        game.click(layout.options_button("Exit"))
        self.assertEqual(game.exit_status(), 0, game.output())
        with open(os.path.join(game.workdir, "game.demo"), "rb") as file:
            demo = file.read()
        demo_path = os.path.join(self.scratch, "game.demo")
        with open(demo_path, "wb") as file:
            file.write(demo)
        return demo_path, summary(game.output()), digits, saved

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="voidrift-demo-")
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)

    def test_a_recorded_game_replays_to_the_same_end_headless_and_on_screen(self):
        demo_path, recorded, (points, lives), saved = self.record()
        self.assertEqual(set(recorded), {"points", "lives", "frames", "checksum", "score line"},
                         recorded)
        self.assertEqual(readouts(recorded), (points, lives))
        self.assertEqual(saved, recorded["score line"].encode() + b"\r\n")
        self.assertGreater(int(recorded["frames"]), 0)

        replay_binary = os.path.join(os.path.dirname(os.path.abspath(os.environ["VOIDRIFT_BINARY"])),
                                     "voidrift-replay")
        headless = subprocess.run([replay_binary, demo_path], cwd=self.scratch,
                                  capture_output=True, text=True, timeout=REPLAY_TIMEOUT_S)
        self.assertEqual(headless.returncode, 0, headless.stdout + headless.stderr)
        self.assertIn("replayed exactly", headless.stdout)
        self.assertEqual(summary(headless.stdout), recorded)
        self.assertFalse(os.path.exists(os.path.join(self.scratch, "highscores.txt")))

        # The playback ends with the recorded click on "Exit", and closes with
        # the box that tells its verdict.
        on_screen = self.start_session(["--replay", demo_path])
        verdict = on_screen.wait_for_dialog(PLAYBACK_TIMEOUT_S)
        self.assertEqual(on_screen.title(verdict), "Voidrift II - replayed exactly")
        on_screen.close_dialog(verdict)
        self.assertEqual(on_screen.exit_status(PLAYBACK_TIMEOUT_S), 0, on_screen.output())
        self.assertIn("playback finished", on_screen.output())
        self.assertIn("replayed exactly", on_screen.output())
        self.assertEqual(summary(on_screen.output()), recorded)
        self.assertIsNone(on_screen.high_scores())

    def test_a_game_whose_score_could_not_be_saved_replays_exactly(self):
        game = self.start_session(["--record", "game.demo"])
        game.close_dialog(game.play_to_a_failed_save())
        game.resize(*layout.CLIENT_SIZE)
        game.focus()
        game.key("Escape")
        game.wait_for_picture(picture.options_menu_shown, "the options menu")
        game.click(layout.options_button("Exit"))
        self.assertEqual(game.exit_status(), 0, game.output())
        recorded = summary(game.output())
        self.assertNotIn("score line", recorded)

        replay_binary = os.path.join(os.path.dirname(os.path.abspath(os.environ["VOIDRIFT_BINARY"])),
                                     "voidrift-replay")
        headless = subprocess.run([replay_binary, "game.demo"], cwd=game.workdir,
                                  capture_output=True, text=True, timeout=REPLAY_TIMEOUT_S)
        self.assertEqual(headless.returncode, 0, headless.stdout + headless.stderr)
        self.assertIn("replayed exactly", headless.stdout)
        self.assertEqual({name: value for name, value in summary(headless.stdout).items()
                          if name != "score line"}, recorded)

    def test_escape_ends_a_playback(self):
        demo_path = os.path.join(self.scratch, "long.demo")
        with open(demo_path, "w") as file:
            file.write(long_demo(os.environ["VOIDRIFT_DATA_DIR"], 120))
        playback = self.start_session(["--replay", demo_path])
        playback.focus()
        playback.key("Escape")
        self.assertEqual(playback.exit_status(), 0)
        self.assertNotIn("playback finished", playback.output())


if __name__ == "__main__":
    unittest.main()
