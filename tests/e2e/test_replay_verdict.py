"""An on-screen replay says how it ended: in a box over the window, titled
with the outcome and holding the replay tool's verdict, and by its exit
status, the same as voidrift-replay's for the same demo."""

import os
import signal
import subprocess
import unittest

import layout
import picture
from game_session import GameTestCase

# The playback runs at the recorded pace; this only stops a hang.
PLAYBACK_TIMEOUT_S = 60


def replay_tool():
    return os.path.join(os.path.dirname(os.path.abspath(os.environ["VOIDRIFT_BINARY"])),
                        "voidrift-replay")


class ReplayVerdictTest(GameTestCase):
    def record(self, leave_by_exit):
        """A short game recorded in the window, its text: ended by Exit from
        the options menu, or by a signal."""
        game = self.start_game(arguments=["--record", "game.demo"])
        game.confirm_name("Ada")
        if leave_by_exit:
            game.key("Escape")
            game.wait_for_picture(picture.options_menu_shown, "the options menu")
            game.click(layout.options_button("Exit"))
            self.assertEqual(game.exit_status(), 0, game.output())
        else:
            game.process.send_signal(signal.SIGTERM)
            self.assertEqual(game.exit_status(), -signal.SIGTERM, game.output())
        with open(os.path.join(game.workdir, "game.demo")) as file:
            return file.read()

    def replay_on_screen(self, text):
        """Plays `text` as a demo in the window; returns the session, the
        title of the box it ends with, and voidrift-replay's status for it."""
        session = self.start_game(files={"game.demo": text.encode()},
                                  arguments=["--replay", "game.demo"])
        tool = subprocess.run([replay_tool(), "game.demo"], cwd=session.workdir,
                              capture_output=True, text=True, timeout=PLAYBACK_TIMEOUT_S)
        box = session.wait_for_dialog(PLAYBACK_TIMEOUT_S)
        return session, session.title(box), box, tool

    def test_the_box_and_the_status_tell_how_the_replay_ended(self):
        by_signal = self.record(leave_by_exit=False)
        lines = by_signal.splitlines(keepends=True)
        # A wake-up's instant that is no number, halfway through.
        middle = next(at for at in range(len(lines) // 2, len(lines))
                      if lines[at].startswith("wake "))
        corrupt = "".join(lines[:middle] + ["wake soon\n"] + lines[middle + 1:])
        cut = "".join(lines[:-1])
        cases = {
            "a whole demo": (by_signal, "replayed exactly", 0),
            "a cut demo": (cut, "cut off", 3),
            "a corrupt demo": (corrupt, "not a demo", 2),
        }
        for name, (text, outcome, status) in cases.items():
            with self.subTest(name):
                session, title, box, tool = self.replay_on_screen(text)
                self.assertEqual(tool.returncode, status, tool.stdout + tool.stderr)
                self.assertEqual(title, f"Voidrift II - {outcome}")
                self.assertIn("playback finished", session.output())
                # The window stays on the last picture once the box is
                # closed, until the viewer closes it too.
                session.close_dialog(box)
                session.focus()
                session.key("Escape")
                self.assertEqual(session.exit_status(), status, session.output())

    def test_entries_after_exit_end_as_the_replay_tool_ends_them(self):
        by_exit = self.record(leave_by_exit=True).splitlines(keepends=True)
        self.assertTrue(by_exit[-1].startswith("end "), by_exit[-1])
        instant = int(by_exit[-1].split()[1])
        # No end line, and the game's time going on after its Exit.
        text = "".join(by_exit[:-1] + [f"wake {instant + 15625 * tick}\n" for tick in (1, 2)])
        session, title, box, tool = self.replay_on_screen(text)
        self.assertEqual(tool.returncode, 3, tool.stdout + tool.stderr)
        self.assertEqual(title, "Voidrift II - cut off")
        # The game has left: closing the box closes the window.
        session.close_dialog(box)
        self.assertEqual(session.exit_status(), 3, session.output())

    def test_a_file_that_is_no_demo_is_named_in_a_box(self):
        session = self.start_game(files={"game.demo": b"P3 1 1\n255\n"},
                                  arguments=["--replay", "game.demo"])
        # No game window opens: the box is the program's only one.
        box = session.wait_for_dialog()
        self.assertEqual(session.title(box), "Voidrift II - not a demo")
        self.assertIn("game.demo:1: not a demo", session.output())
        session.close_dialog(box)
        self.assertEqual(session.exit_status(), 2, session.output())


if __name__ == "__main__":
    unittest.main()
