"""A key held as the player switches to another window, and let go there:
the game must stop acting on it at once, and not start again when its window
has the keyboard back. Two windows under openbox, read from the game's
timing log (timing_log.py)."""

import subprocess

import timing_log
from game_session import GameTestCase
from polling import wait_for
from x_display import start_child, stop_child

WINDOW_TIMEOUT_S = 15
HELD_TICKS = 3
# Frame ticks to watch for a key timer left running: more than a second of
# play, counted by the game itself however busy the machine.
WATCHED_FRAMES = 80
# Frames allowed for a step of the test to show in the log: a key, its
# timer's first ticks.
STEP_FRAMES = 64
# The rocks of a live game come from the wall clock, and a busy machine
# gives them more of the game's time to reach the craft while the test
# works: a game they end before a key was watched is played again.
GAME_ATTEMPTS = 3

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

    def new_game(self):
        game = self.start_game(window_manager="openbox")
        game.confirm_name("Ada")
        return game, self.other_window(game)

    @staticmethod
    def wait_in_play(game, accept, frames, what):
        """Waits, in the game's frames, for `accept` to take the log; returns
        the log, or None if the game ended first."""
        found = game.wait_in_play(lambda: (timing_log.read(game.timing_log), game.high_scores()),
                                  lambda found: accept(found[0]) or found[1] is not None,
                                  frames, f"{what}, or the game's end")
        return found[0] if accept(found[0]) else None

    def let_go_in_another_window(self, game, other, key, code, timer):
        """Holds `key` until its timer runs, lets it go in the other window,
        and returns the log from the release to WATCHED_FRAMES frames later,
        with the release's instant; None if the rocks ended the game first."""
        game.key_down(key)
        down = self.wait_in_play(game, lambda events: timing_log.key_times(events, "keydown", code),
                                 STEP_FRAMES, f"{key} down in the log")
        if down is None:
            return None
        pressed = timing_log.key_times(down, "keydown", code)[-1]
        running = self.wait_in_play(
            game, lambda events: sum(t > pressed for t in timing_log.ticks(events, timer))
            >= HELD_TICKS, STEP_FRAMES, f"{timer} running while {key} is held")
        if running is None:
            return None
        subprocess.run(["xdotool", "windowactivate", "--sync", str(other)],
                       env=game.env, check=True, timeout=20)
        game.key_up(key)
        # The release comes from the window manager's focus change, whatever
        # the game is doing.
        up_events = wait_for(lambda: timing_log.read(game.timing_log),
                             lambda events: any(t > pressed for t in timing_log.key_times(
                                 events, "keyup", code)),
                             WINDOW_TIMEOUT_S, f"{key} released as the focus left")
        released = timing_log.key_times(up_events, "keyup", code)[-1]
        game.focus()
        watched = self.wait_in_play(
            game, lambda events: sum(t > released for t in timing_log.ticks(
                events, timing_log.FRAME_TIMER)) >= WATCHED_FRAMES,
            WATCHED_FRAMES + STEP_FRAMES, f"{WATCHED_FRAMES} frame ticks")
        return None if watched is None else (watched, released)

    def test_a_key_let_go_in_another_window_stops_acting(self):
        game, other = self.new_game()
        for key, code, timer in HELD_KEYS:
            with self.subTest(key):
                for _ in range(GAME_ATTEMPTS):
                    watched = self.let_go_in_another_window(game, other, key, code, timer)
                    if watched is not None:
                        break
                    game.close()
                    game, other = self.new_game()
                else:
                    self.fail(f"the rocks ended each of {GAME_ATTEMPTS} games before {key} "
                              "was watched")
                events, released = watched
                self.assertEqual([t for t in timing_log.ticks(events, timer) if t > released],
                                 [], f"{timer} ticked after {key} was released")
