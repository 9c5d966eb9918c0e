"""The game spends its time waiting: between its wake-ups it asks the
processor for nothing, on the start screen as in play. Measured in the
processor time the system counts for the game, over a stretch the game
counts itself in its timing log (timing_log.py)."""

import os
import time
import unittest

import timing_log
from game_session import GameTestCase
from polling import wait_within

# The game takes about 1 % of a core on the start screen and 2 % in play;
# a loop that never waits takes a whole one. A busier machine gives the game
# less time, never more, so the bound only gets easier to keep.
MOST_CORES = 0.2
# Caption updates on the start screen, two a second; frames in play, 64.
CAPTION_TIMER = "FPS_timer"
CAPTION_UPDATES = 10
FRAMES = 3 * 64
CLOCK_TICKS_PER_S = os.sysconf("SC_CLK_TCK")


def processor_s(pid):
    """The processor time the game has taken so far, every thread's, in
    user and system mode (proc(5): the 14th and 15th fields of its stat)."""
    with open(f"/proc/{pid}/stat") as file:
        # The command's name, in brackets, may hold spaces.
        fields = file.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS_PER_S


class ProcessorTest(GameTestCase):
    def cores_over(self, game, counter, count, what):
        """The share of a core the game took while `counter` counted `count`
        more of its ticks. The stretch is the game's own: however slowly a
        busy machine runs it, only a game that stands still fails here."""
        start = counter()
        start_s, start_processor_s = time.monotonic(), processor_s(game.process.pid)
        wait_within(counter, lambda counted: counted >= start + count, counter, count, what)
        took_s = processor_s(game.process.pid) - start_processor_s
        return took_s / (time.monotonic() - start_s)

    def test_waiting_for_a_name_takes_a_fraction_of_a_core(self):
        game = self.start_game()
        game.window()
        updates = timing_log.TickCounter(game.timing_log, CAPTION_TIMER)
        cores = self.cores_over(game, updates, CAPTION_UPDATES,
                                "the caption's updates on the start screen")
        self.assertLess(cores, MOST_CORES, "cores taken on the start screen")

    def test_play_takes_a_fraction_of_a_core(self):
        game = self.start_game()
        game.confirm_name("Ada")
        cores = self.cores_over(game, game.frames, FRAMES, "frames of play")
        self.assertLess(cores, MOST_CORES, "cores taken in play")


if __name__ == "__main__":
    unittest.main()
