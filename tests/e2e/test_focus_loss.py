"""A key held as the player switches to another window, and let go there:
the game must stop acting on it at once, and not start again when its window
has the keyboard back. Two windows under openbox, read from the game's
timing log (timing_log.py)."""

import os
import subprocess

import timing_log
from game_session import GameTestCase
from polling import wait_for
from x_display import start_child, stop_child

LOG_TIMEOUT_S = 5
WINDOW_TIMEOUT_S = 15
HELD_TICKS = 3
# Frame ticks to watch for a key timer left running: more than a second of
# play, counted by the game itself however busy the machine.
WATCHED_FRAMES = 80

# The key, its code in the log, and the timer it keeps running while held.
HELD_KEYS = (("Left", "37", "left_timer"),
             ("Up", "38", "Forward_timer"),
             ("space", "32", "actual_fire_timer"))


class FocusLossTest(GameTestCase):
    def other_window(self, game):
        """Another client's window on the game's display, as a player's
        terminal or browser would be."""
        other = start_child(["xmessage", "-name", "other-window", "another window"],
                            env=game.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(stop_child, other)

        def found():
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname",
                                     "other-window"], env=game.env, capture_output=True,
                                    text=True, timeout=20)
            return result.stdout.split()
        return int(wait_for(found, bool, WINDOW_TIMEOUT_S, "the other window")[0])

    def frames_after(self, read_log, ns, count):
        return wait_for(read_log,
                        lambda events: sum(t > ns for t in timing_log.ticks(
                            events, "Update_craft_timer")) >= count,
                        LOG_TIMEOUT_S + count / 32, f"{count} frame ticks")

    def test_a_key_let_go_in_another_window_stops_acting(self):
        game = self.start_game(environment={"VOIDRIFT_TICK_LOG": "timing.log"},
                               window_manager="openbox")
        log = os.path.join(game.workdir, "timing.log")

        def read_log():
            return timing_log.read(log)
        game.confirm_name("Ada")
        other = self.other_window(game)
        for key, code, timer in HELD_KEYS:
            with self.subTest(key):
                game.key_down(key)
                down = wait_for(read_log,
                                lambda events: timing_log.key_times(events, "keydown", code),
                                LOG_TIMEOUT_S, f"{key} down in the log")
                pressed = timing_log.key_times(down, "keydown", code)[-1]
                wait_for(read_log,
                         lambda events: sum(t > pressed for t in timing_log.ticks(
                             events, timer)) >= HELD_TICKS,
                         LOG_TIMEOUT_S, f"{timer} running while {key} is held")
                subprocess.run(["xdotool", "windowactivate", "--sync", str(other)],
                               env=game.env, check=True, timeout=20)
                game.key_up(key)
                up_events = wait_for(read_log,
                                     lambda events: any(t > pressed for t in timing_log.key_times(
                                         events, "keyup", code)),
                                     LOG_TIMEOUT_S, f"{key} released as the focus left")
                released = timing_log.key_times(up_events, "keyup", code)[-1]

                game.focus()
                events = self.frames_after(read_log, released, WATCHED_FRAMES)
                self.assertEqual([t for t in timing_log.ticks(events, timer) if t > released],
                                 [], f"{timer} ticked after {key} was released")
