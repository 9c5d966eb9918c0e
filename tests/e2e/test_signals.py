"""Ctrl+C, a kill or a closed terminal while a game is recorded: the game
ends as its Exit button ends it, the demo is finished, and the program ends
by the signal it was sent."""

import os
import signal
import subprocess

from game_session import GameTestCase
from polling import wait_for

DIALOG_TIMEOUT_S = 10
# Only a stop for a hang: minutes of play replay in well under a second.
REPLAY_TIMEOUT_S = 60


class SignalTest(GameTestCase):
    def test_a_signal_finishes_the_demo_and_ends_the_program_by_it(self):
        for ending in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(ending.name):
                game = self.start_game(arguments=["--record", "game.demo"])
                game.confirm_name("Ada")
                game.process.send_signal(ending)

                self.assertEqual(game.exit_status(), -ending, game.output())
                with open(os.path.join(game.workdir, "game.demo"), "rb") as demo:
                    last_line = demo.read().splitlines()[-1]
                self.assertTrue(last_line.startswith(b"end "), last_line)
                # The summary a recording prints as its game ends.
                self.assertIn("points: 0", game.output())
                game.close()

    def test_a_signal_while_a_message_box_waits_ends_the_game_too(self):
        # An empty outline file is named in a message box as the game loads;
        # the second one's box, still to come, never opens.
        game = self.start_game(files={"ship.txt": b"", "asteroid.txt": b""},
                               arguments=["--record", "game.demo"])
        wait_for(game.dialogs, lambda found: len(found) == 1, DIALOG_TIMEOUT_S,
                 "the message box")
        game.process.send_signal(signal.SIGTERM)

        self.assertEqual(game.exit_status(), -signal.SIGTERM, game.output())
        with open(os.path.join(game.workdir, "game.demo"), "rb") as demo:
            self.assertTrue(demo.read().splitlines()[-1].startswith(b"end "))

    def test_a_signal_while_the_failed_save_is_told_leaves_a_demo_that_replays(self):
        game = self.start_game(arguments=["--record", "game.demo"])
        game.play_to_a_failed_save()
        game.process.send_signal(signal.SIGTERM)

        self.assertEqual(game.exit_status(), -signal.SIGTERM, game.output())
        replay_binary = os.path.join(os.path.dirname(os.path.abspath(os.environ["VOIDRIFT_BINARY"])),
                                     "voidrift-replay")
        replayed = subprocess.run([replay_binary, "game.demo"], cwd=game.workdir,
                                  capture_output=True, text=True, timeout=REPLAY_TIMEOUT_S)
        self.assertEqual(replayed.returncode, 0, replayed.stdout + replayed.stderr)
