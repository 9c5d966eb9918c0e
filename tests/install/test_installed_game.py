"""The game as a player gets it from the package: started by the command of
its desktop entry, read from the installed file, it plays in the player's
own data directory.

VOIDRIFT_INSTALLED_ROOT names the unpacked package (the directory holding
usr/), VOIDRIFT_VERSION the version it must report. test.sh sets both.
"""

import configparser
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import layout  # noqa: E402
from game_session import GameSession  # noqa: E402
from polling import wait_for  # noqa: E402

APPLICATION_ID = "io.github.voidrift.VoidriftII"
OUTLINE_FILES = ("ship.txt", "asteroid.txt")
SCORE_LINE = re.compile(rb"^Ada,(\d+):\r\n$")
GAME_OVER_TIMEOUT_S = 20
# Play in the smallest window the game allows: over thousands of games on the
# headless driver the rocks never took half a minute to end one there.
GAME_OVER_FRAMES = 64 * 90
DIALOG_TIMEOUT_S = 10
# A craft that is one long upright line: drawn, it fills the column above
# the middle, where the shipped craft, 200 twips round, never reaches.
LONG_CRAFT = b"0,3000,180,3000:\n"


class InstalledGameTest(unittest.TestCase):
    def setUp(self):
        self.root = os.environ["VOIDRIFT_INSTALLED_ROOT"]
        self.shared = os.path.join(self.root, "usr", "share")
        self.home = tempfile.mkdtemp(prefix="voidrift-home-")
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        self.data_home = os.path.join(self.home, "data")
        self.data_dir = os.path.join(self.data_home, "voidrift")

    def desktop_entry(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(os.path.join(self.shared, "applications", f"{APPLICATION_ID}.desktop"))
        return entry["Desktop Entry"]

    def desktop_command(self):
        """The desktop entry's Exec line, split as a launcher splits it, with
        its program found among the package's programs."""
        words = [word for word in shlex.split(self.desktop_entry()["Exec"])
                 if not re.fullmatch(r"%[a-zA-Z]", word)]
        package_path = os.pathsep.join(
            os.path.join(self.root, "usr", directory) for directory in ("games", "bin"))
        program = shutil.which(words[0], path=package_path)
        self.assertIsNotNone(program, f"{words[0]} is not among the package's programs")
        return program, words[1:]

    def start_from_menu(self):
        program, arguments = self.desktop_command()
        game = GameSession(program, None, arguments=arguments,
                           environment={"HOME": self.home, "XDG_DATA_HOME": self.data_home})
        self.addCleanup(game.close)
        return game

    def shipped(self, name):
        with open(os.path.join(self.shared, "voidrift", name), "rb") as file:
            return file.read()

    def in_data_dir(self, name):
        with open(os.path.join(self.data_dir, name), "rb") as file:
            return file.read()

    def test_plays_in_the_data_directory_and_keeps_the_players_edits(self):
        game = self.start_from_menu()
        self.assertIn("48 x 48", self.window_icons(game), "no icon on the window")
        # X11 docks match the window with its menu entry by its class.
        self.assertIn(f'"{self.desktop_entry()["StartupWMClass"]}"',
                      self.window_property(game, "WM_CLASS"))
        game.confirm_name("Ada")
        for name in OUTLINE_FILES:
            self.assertEqual(self.in_data_dir(name), self.shipped(name), name)
        # The smallest window brings the rocks onto the craft soon.
        game.resize(*layout.SMALLEST_CLIENT_SIZE)
        saved = game.wait_in_play(lambda: self.read_if_there("highscores.txt"),
                                  lambda content: content and content.endswith(b"\r\n"),
                                  GAME_OVER_FRAMES, "highscores.txt in the data directory")
        self.assertRegex(saved, SCORE_LINE)
        self.assertNotIn("highscores.txt", os.listdir(game.workdir),
                         "the score went to the working directory")
        game.close()

        with open(os.path.join(self.data_dir, "ship.txt"), "wb") as file:
            file.write(LONG_CRAFT)
        game = self.start_from_menu()
        game.confirm_name("Bo")
        craft_x, craft_y = layout.craft_centre(game.outer_size())
        column = (craft_x - 2, craft_y - 150, 5, 100)
        game.wait_for_picture(lambda shot: shot.white_count(column) >= 90,
                              "the edited craft, one long upright line")
        self.assertEqual(self.in_data_dir("ship.txt"), LONG_CRAFT, "the edit was overwritten")
        self.assertEqual(self.in_data_dir("highscores.txt"), saved,
                         "the score file changed before the game ended")

    def test_a_data_directory_that_cannot_be_made_is_named_in_a_message(self):
        # A file where a directory of the path should be.
        with open(self.data_home, "wb"):
            pass
        game = self.start_from_menu()
        message_box = wait_for(game.dialogs, lambda found: len(found) == 1, DIALOG_TIMEOUT_S,
                               "the message box")[0]
        game.focus(message_box)
        game.key("Return")
        self.assertEqual(game.exit_status(), 1)
        self.assertIn(f"{self.data_dir}: Not a directory", game.output())

    def test_reports_its_version_and_refuses_unknown_options(self):
        program, _ = self.desktop_command()
        # Asked from a terminal with no display, as over ssh: the command
        # line is read before the window system is reached.
        no_display = {name: value for name, value in os.environ.items()
                      if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        version = subprocess.run([program, "--version"], capture_output=True, text=True,
                                 env=no_display, timeout=20)
        self.assertEqual((version.returncode, version.stdout),
                         (0, f"voidrift {os.environ['VOIDRIFT_VERSION']}\n"))
        unknown = subprocess.run([program, "--no-such-option"], capture_output=True, text=True,
                                 env=no_display, timeout=20)
        self.assertEqual(unknown.returncode, 1)
        self.assertIn("no-such-option", unknown.stderr)

    def test_its_replay_tool_replays_a_demo_the_game_recorded(self):
        program, _ = self.desktop_command()
        replay_tool = os.path.join(os.path.dirname(program), "voidrift-replay")
        version = subprocess.run([replay_tool, "--version"], capture_output=True, text=True,
                                 timeout=20)
        self.assertEqual((version.returncode, version.stdout),
                         (0, f"voidrift-replay {os.environ['VOIDRIFT_VERSION']}\n"))

        # A game left at its name entry for a second and a half, then killed:
        # the demo keeps every whole line, checksums included.
        demo = os.path.join(self.home, "start.demo")
        game = subprocess.Popen([program, "--play-in-data-dir", "--record", demo],
                                env=dict(self.offscreen(), HOME=self.home,
                                         XDG_DATA_HOME=self.data_home),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(game.kill)
        wait_for(lambda: self.read_demo(demo), lambda text: re.search(rb"^check 1\d{6} ", text,
                                                                     re.MULTILINE),
                 GAME_OVER_TIMEOUT_S, "a second of recorded play")
        game.kill()
        game.wait(timeout=20)

        replay = subprocess.run([replay_tool, demo], capture_output=True, text=True, timeout=60)
        self.assertEqual(replay.returncode, 3, replay.stdout + replay.stderr)
        checks = re.search(r"^checks matched: (\d+) of (\d+)$", replay.stdout, re.MULTILINE)
        self.assertIsNotNone(checks, replay.stdout)
        self.assertEqual(checks.group(1), checks.group(2), replay.stdout)
        self.assertGreaterEqual(int(checks.group(2)), 2, replay.stdout)

    @staticmethod
    def read_demo(path):
        try:
            with open(path, "rb") as demo:
                return demo.read()
        except FileNotFoundError:
            return b""

    @staticmethod
    def window_property(game, name):
        """A property of the game's window as xprop prints it."""
        result = subprocess.run(["xprop", "-id", str(game.window()), name],
                                env=game.env, capture_output=True, text=True, timeout=20)
        return result.stdout

    def window_icons(self, game):
        """The sizes of the icons set on the game's window."""
        return re.findall(r"Icon \((\d+ x \d+)\)", self.window_property(game, "_NET_WM_ICON"))

    def read_if_there(self, name):
        try:
            return self.in_data_dir(name)
        except FileNotFoundError:
            return None

    @staticmethod
    def offscreen():
        return dict(os.environ, QT_QPA_PLATFORM="offscreen")


if __name__ == "__main__":
    unittest.main()
