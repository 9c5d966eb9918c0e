"""What the program does before it plays: a command line it refuses, no
display to open, and a data directory it cannot play in."""

import os
import re
import shutil
import signal
import subprocess
import tempfile

from game_session import GameSession, GameTestCase
from polling import wait_for

RUN_TIMEOUT_S = 20
DIALOG_TIMEOUT_S = 10
DEMO_TIMEOUT_S = 10
# Qt names the program as it was started.
USAGE = r"^Usage: \S*voidrift \[options\]$"
# No X server listens on a display this high.
UNREACHABLE_DISPLAY = ":4731"


def without_display():
    """The test's environment with no display of any kind named."""
    return {name: value for name, value in os.environ.items()
            if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


class CommandLineTest(GameTestCase):
    def run_program(self, arguments, environment):
        workdir = tempfile.mkdtemp(prefix="voidrift-command-line-")
        self.addCleanup(shutil.rmtree, workdir, ignore_errors=True)
        result = subprocess.run([os.environ["VOIDRIFT_BINARY"], *arguments], cwd=workdir,
                                env=environment, capture_output=True, text=True,
                                timeout=RUN_TIMEOUT_S)
        return result, sorted(os.listdir(workdir))

    def test_refuses_what_is_not_a_game_it_can_play(self):
        # Refused before any display is reached: with none to open, a
        # command line taken as good would end in the no-display line.
        cases = {
            "an unknown option": (["--no-such-option"], "'no-such-option'"),
            "an argument that is no option": (["extra"], "'extra'"),
            "an empty demo to record": (["--record", ""], "--record"),
            "an empty demo to replay": (["--replay", ""], "--replay"),
            "recording and replaying": (["--record", "a.demo", "--replay", "b.demo"],
                                        "--record and --replay"),
        }
        for case, (arguments, named) in cases.items():
            with self.subTest(case):
                result, files = self.run_program(arguments, without_display())
                self.assertEqual(result.returncode, 1, result.stderr)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 2, result.stderr)
                self.assertIn(named, lines[0])
                self.assertRegex(lines[1], USAGE)
                self.assertEqual(files, [], "files written by a refused command line")

    def test_without_a_display_says_so_in_one_line(self):
        unreachable = dict(without_display(), DISPLAY=UNREACHABLE_DISPLAY)
        cases = {
            "none named": (without_display(), "DISPLAY is not set"),
            "unreachable": (unreachable, f'DISPLAY="{UNREACHABLE_DISPLAY}"'),
        }
        for case, (environment, named) in cases.items():
            with self.subTest(case):
                result, _ = self.run_program([], environment)
                # 134 would be Qt's abort, with a core dump.
                self.assertEqual(result.returncode, 1, result.stderr)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn("no display could be opened", lines[0])
                self.assertIn(named, lines[0])

    def data_home(self):
        home = tempfile.mkdtemp(prefix="voidrift-home-")
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        return home, os.path.join(home, "data")

    def test_a_data_directory_that_cannot_be_made_ends_the_program(self):
        home, data_home = self.data_home()
        with open(data_home, "wb"):
            pass
        game = self.start_game(arguments=["--play-in-data-dir"],
                               environment={"HOME": home, "XDG_DATA_HOME": data_home})
        message_box = wait_for(game.dialogs, lambda found: len(found) == 1, DIALOG_TIMEOUT_S,
                               "the message box")[0]
        game.focus(message_box)
        game.key("Return")
        self.assertEqual(game.exit_status(), 1, game.output())
        self.assertIn(f"{data_home}/voidrift: Not a directory", game.output())

    def test_a_demo_named_from_the_working_directory_is_written_there(self):
        home, data_home = self.data_home()
        game = GameSession(self.installed_tree(), None,
                           arguments=["--play-in-data-dir", "--record", "start.demo"],
                           environment={"HOME": home, "XDG_DATA_HOME": data_home})
        self.addCleanup(game.close)
        demo = os.path.join(game.workdir, "start.demo")
        wait_for(lambda: os.path.exists(demo), bool, DEMO_TIMEOUT_S, f"the demo in {demo}")
        game.window()
        game.process.send_signal(signal.SIGTERM)
        self.assertEqual(game.exit_status(), -signal.SIGTERM, game.output())
        self.assertFalse(os.path.exists(os.path.join(data_home, "voidrift", "start.demo")),
                         "the demo went to the data directory")
        with open(demo, "rb") as file:
            self.assertTrue(file.read().splitlines()[-1].startswith(b"end "),
                            "the demo has no end line")

    def test_a_demo_recorded_into_a_folder_takes_a_new_name_there(self):
        folder = tempfile.mkdtemp(prefix="voidrift-demos-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        # Two games at once into the same folder: named as a directory, and
        # with the '/' that marks a folder.
        games = [self.start_game(arguments=["--record", named])
                 for named in (folder, folder + "/")]
        for game in games:
            game.window()
        names = wait_for(lambda: sorted(os.listdir(folder)), lambda found: len(found) == 2,
                         DEMO_TIMEOUT_S, f"two demos in {folder}")
        for game in games:
            game.process.send_signal(signal.SIGTERM)
            self.assertEqual(game.exit_status(), -signal.SIGTERM, game.output())
        told = [re.findall(r"^demo: (.*)$", game.output(), re.MULTILINE) for game in games]
        self.assertEqual(sorted(told), sorted([[os.path.join(folder, name)] for name in names]))
        for name in names:
            self.assertRegex(name, r"^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-\d+)?\.demo$")
            with open(os.path.join(folder, name), "rb") as file:
                self.assertTrue(file.read().splitlines()[-1].startswith(b"end "),
                                f"{name} has no end line")
