"""The real clock keeps the game's timed rules: the fire gate's rate, the
hyperspace marker's blink, and a key timer that stops the moment its key
comes up. Read from the game's timing log (timing_log.py), on the clock the
game itself runs on."""

import time
import unittest

import timing_log
from game_session import GameTestCase
from polling import wait_for
from timing_log import LEFT, SPACE
from x_client import XClient

TICK_MS = 15.625
MS = 1_000_000  # nanoseconds
# A wake-up of the real clock comes a little after its instant, and two never
# come late by quite the same amount.
SLACK_MS = 2

FIRE_HOLD_S = 5
# Space is held and the fire gate opens 400 ms after a shot; the shot waits
# for the gate timer's next tick.
LONGEST_SHOT_GAP_MS = 400 + TICK_MS + SLACK_MS

JUMP_COST_TICKS = 25  # recharge ticks of 10 before the charge reaches 250
FRAMES_PER_S = 64
RECHARGE_FRAMES = (JUMP_COST_TICKS + 10) * FRAMES_PER_S
BLINK_TICKS = 41
FIRST_BLINK_MS = 1000
# 1000 + 975 + ... + 25 ms between the first blink and the last.
BLINK_MS = 20_500
BLINK_FRAMES = ((FIRST_BLINK_MS + BLINK_MS) // 1000 + 5) * FRAMES_PER_S
# A big field: rocks seldom reach the craft in the half minute the charge
# takes. Seldom is not never: a game the rocks end before the jump is played
# again, with rocks from another seed.
BIG_WINDOW = (1260, 980)
JUMP_ATTEMPTS = 3

TAP_TICKS = 3
# A tap ends this long after a turning tick, well before the next one; a
# release held back to pair it with a repeat would let that tick through.
RELEASE_AFTER_TICK_MS = (8, 12)
# A busy machine may keep the test from timing a release to the
# millisecond; it tries again, as often as a loaded machine needs.
TAP_ATTEMPTS = 20
LOG_TIMEOUT_S = 5


class TimingTest(GameTestCase):
    def start_logged_game(self):
        game = self.start_game()
        game.confirm_name("Ada")
        return game, lambda: timing_log.read(game.timing_log)

    def test_held_space_fires_every_400_ms_and_at_most_one_tick(self):
        game, read_log = self.start_logged_game()
        game.key_down("space")
        self.wait(FIRE_HOLD_S)
        game.key_up("space")
        events = wait_for(read_log, lambda found: timing_log.key_times(found, "keyup", SPACE),
                          LOG_TIMEOUT_S, "the release of Space in the log")

        shots = shot_times(events)
        self.assertGreaterEqual(len(shots), FIRE_HOLD_S * 1000 // LONGEST_SHOT_GAP_MS,
                                "too few shots")
        # A shot the machine woke late comes that much later.
        for earlier, later in zip(shots, shots[1:]):
            allowed_ms = LONGEST_SHOT_GAP_MS + timing_log.lateness(events, later) / MS
            self.assertLessEqual((later - earlier) / MS, allowed_ms,
                                 f"shots at {[shot / MS for shot in shots]} ms")

    def test_hyperspace_marker_blinks_20500_ms_from_first_to_last(self):
        for _ in range(JUMP_ATTEMPTS):
            game, read_log = self.start_logged_game()
            recharges = timing_log.TickCounter(game.timing_log, "Hyperspace_recharge")
            game.resize(*BIG_WINDOW)
            game.wait_in_play(lambda: (recharges(), game.high_scores()),
                              lambda found: found[0] >= JUMP_COST_TICKS or found[1] is not None,
                              RECHARGE_FRAMES, "the charge a jump takes, or the game's end")
            if game.high_scores() is None:
                break
            game.close()
        else:
            self.fail(f"the rocks ended each of {JUMP_ATTEMPTS} games before the jump")
        game.focus()
        game.key("Return")

        def blinks(found):
            return timing_log.ticks(found, "Flash_hyper_indicator")
        game.wait_in_play(timing_log.TickCounter(game.timing_log, "Flash_hyper_indicator"),
                          lambda count: count >= BLINK_TICKS, BLINK_FRAMES,
                          f"{BLINK_TICKS} blinks of the marker")
        events = read_log()
        times = blinks(events)
        first, last = times[0], times[-1]
        (jump,) = timing_log.key_times(events, "keydown", "13")
        # Each blink's countdown starts at the last one's instant, so a late
        # wake-up delays one blink and is made up at the next. A machine
        # that wakes the game later than the rule's clock tick delays it
        # more, and what it added is allowed for, at the blink it delayed
        # and at the next.
        spans = [(jump, first, FIRST_BLINK_MS)] + [
            (earlier, later, FIRST_BLINK_MS - 25 * k)
            for k, (earlier, later) in enumerate(zip(times, times[1:]))]
        for start, end, expected_ms in spans:
            gap_ms = (end - start) / MS
            self.assertGreaterEqual(
                gap_ms, expected_ms - TICK_MS - SLACK_MS - timing_log.lateness(events, start) / MS,
                f"a blink {expected_ms} ms after the one before")
            self.assertLessEqual(
                gap_ms, expected_ms + TICK_MS + SLACK_MS + timing_log.lateness(events, end) / MS,
                f"a blink {expected_ms} ms after the one before")
        if not timing_log.held_up(events):
            self.assertLessEqual(abs((last - first) / MS - BLINK_MS), TICK_MS,
                                 "first blink to last")
            self.assertGreaterEqual((first - jump) / MS, FIRST_BLINK_MS - SLACK_MS,
                                    "jump to first blink")
        # The 41st blink stopped the timer.
        self.wait(2 * FIRST_BLINK_MS / 1000)
        self.assertEqual(len(blinks(read_log())), BLINK_TICKS)

    def test_a_tap_of_left_turns_once_per_tick_it_was_held(self):
        game, read_log = self.start_logged_game()
        keyboard = XClient(game.display.name)
        self.addCleanup(keyboard.close)
        game.focus()
        for _ in range(TAP_ATTEMPTS):
            tap = self.tap_left(keyboard, read_log)
            if tap is not None:
                held_ticks, ticks, turns_logged = tap
                self.assertEqual(held_ticks, TAP_TICKS, "turns while Left was down")
                self.assertEqual(ticks, TAP_TICKS,
                                 "turns between the press and the release the game saw")
                self.assertEqual(turns_logged, TAP_TICKS, "turns in all")
                return
        # The rule was never put to the test: that is the machine's doing,
        # not a fault of the game.
        self.skipTest(f"the machine was too busy to end a tap {RELEASE_AFTER_TICK_MS} ms after "
                      f"a tick in {TAP_ATTEMPTS} tries")

    def tap_left(self, keyboard, read_log):
        """Holds Left for TAP_TICKS turning ticks and lets it go between two
        ticks. Returns the turns made while it was down, those the log shows
        between the game's key-down and key-up, and all turns since the
        press; None when the release could not be timed or the machine held
        the game up around it (a busy machine)."""
        turns_before = len(timing_log.ticks(read_log(), "left_timer"))
        keyboard.press("Left")
        pressed = time.monotonic_ns()
        events = wait_for(read_log,
                          lambda found: len(timing_log.ticks(found, "left_timer")) >=
                          turns_before + TAP_TICKS, LOG_TIMEOUT_S, "the turns of a held Left",
                          interval_s=0.001)
        # Timed from when the last turn was due, not from when a busy
        # machine woke the game for it: the next turn is due a tick after
        # that, however late this one came.
        last_turn = timing_log.due_ns(events, [
            event for event in events
            if event.kind == "tick" and event.what == "left_timer"][turns_before + TAP_TICKS - 1])
        time.sleep(max(0, last_turn + RELEASE_AFTER_TICK_MS[0] * MS - time.monotonic_ns()) / 1e9)
        keyboard.release("Left")
        released = time.monotonic_ns()
        events = wait_for(read_log,
                          lambda found: len(timing_log.key_times(found, "keyup", LEFT)) >
                          len(timing_log.key_times(events, "keyup", LEFT)),
                          LOG_TIMEOUT_S, "the release of Left in the log")
        # Long enough for a turning timer left running to show.
        self.wait(10 * TICK_MS / 1000)
        events = read_log()
        if not RELEASE_AFTER_TICK_MS[0] <= (released - last_turn) / MS <= RELEASE_AFTER_TICK_MS[1]:
            return None
        turns = timing_log.ticks(events, "left_timer")[turns_before:]
        down = timing_log.key_times(events, "keydown", LEFT)[-1]
        up = timing_log.key_times(events, "keyup", LEFT)[-1]
        # The X server had the release in the window, but a starved machine
        # may hand it to the game only after the next tick: the tap was then
        # not timed as the game saw it. (A release the driver holds back on
        # purpose is caught by the Qt driver's own key tests.)
        if (up - last_turn) / MS > RELEASE_AFTER_TICK_MS[1] + SLACK_MS:
            return None
        # A machine that woke the game late while Left was down makes the
        # next tick come early (it is due where it was), or hands the game
        # the key-up after it; a release the game itself held back comes
        # late with the game woken on time.
        if timing_log.held_up(events, pressed, up + TICK_MS * MS):
            return None
        return (sum(pressed - MS <= t <= released for t in turns),
                sum(down <= t <= up for t in turns), len(turns))


def shot_times(events):
    """The fire gate's ticks that fired a shot while Space was held: the
    first after Space went down, when the gate starts open, and the first
    after each tick of fire_timer, which opens it again."""
    shots = []
    gate_open = False
    for event in events:
        if event.kind == "keydown" and event.what == SPACE and not shots:
            gate_open = True
        elif event.kind == "tick" and event.what == "fire_timer":
            gate_open = True
        elif event.kind == "tick" and event.what == "actual_fire_timer" and gate_open:
            shots.append(event.ns)
            gate_open = False
    return shots


if __name__ == "__main__":
    unittest.main()
