#!/usr/bin/env python3
"""Key-to-photon: how long a press of Left takes to show on screen, in the
game and in the toolkit's floor (bench/baseline_window, whose craft turns in
the first 64 Hz frame after the key goes down and is painted in that frame).

Each program runs in its own Xvfb at the game's client size. A trial waits
until the pixels around the craft hold still for more than a frame (no rock
or debris passing), waits a random part of a frame so that presses fall
evenly across the frame, presses Left through XTEST and reads those pixels
back as fast as the X server gives them until they change: the time from
just before the press to the first changed reading. Left then comes up and
the craft rests before the next trial. The two programs take turns, trial
by trial, so that the machine's load weighs on both alike.

Usage: key_to_photon.py BUILD_DIR [--trials N]. bench/measure/measure.py
runs it as part of its report.
"""

import argparse
import contextlib
import os
import random
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import layout  # noqa: E402
from game_session import GameSession  # noqa: E402
from x_client import XClient  # noqa: E402
from x_display import XDisplay, start_child, stop_child  # noqa: E402

TRIALS = 100
TICK_S = 1 / 64
# Half the side of the square watched around the craft: its 200-twip radius
# and a little more.
CRAFT_REACH_PX = 16
CHANGE_TIMEOUT_S = 0.5
REST_S = 0.1
STILL_ATTEMPTS = 200  # a rock passing the craft takes a few seconds

GOALS = {
    "median_ratio": 1.3,  # game / floor, at most
    "p90_excess_ms": 4.0,  # game's 90th percentile above the floor's, at most
}


def around(centre):
    x, y = centre
    return x - CRAFT_REACH_PX, y - CRAFT_REACH_PX, 2 * CRAFT_REACH_PX + 1, 2 * CRAFT_REACH_PX + 1


class Screen:
    """One program's window: the pixels around its craft and its keyboard."""

    def __init__(self, display_name, window_id, craft_centre):
        self.client = XClient(display_name)
        self.window_id = window_id
        self.rect = around(craft_centre)

    def close(self):
        self.client.close()

    def craft(self):
        return self.client.pixels(self.window_id, self.rect)

    def key_to_photon_ms(self):
        """One trial; None when nothing changed (the game ended)."""
        for _ in range(STILL_ATTEMPTS):
            before = self.craft()
            time.sleep(TICK_S + random.uniform(0, TICK_S))
            still = self.craft()
            if still == before:
                break
        else:
            raise RuntimeError("the pixels around the craft never held still")
        pressed = time.monotonic_ns()
        self.client.press("Left")
        try:
            while self.craft() == still:
                if time.monotonic_ns() - pressed > CHANGE_TIMEOUT_S * 1e9:
                    return None
            return (time.monotonic_ns() - pressed) / 1e6
        finally:
            self.client.release("Left")
            time.sleep(REST_S)


@contextlib.contextmanager
def floor_window(build_dir):
    display = XDisplay()
    env = display.environment()
    env["QT_QPA_PLATFORM"] = "xcb"
    process = start_child([os.path.join(build_dir, "bench", "baseline_window")], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = int(subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", "Baseline"], env=env,
            capture_output=True, text=True, check=True, timeout=20).stdout.split()[0])
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=env, check=True,
                       timeout=20)
        screen = Screen(display.name, window,
                        (layout.CLIENT_SIZE[0] // 2, layout.CLIENT_SIZE[1] // 2))
        try:
            yield lambda: screen
        finally:
            screen.close()
    finally:
        stop_child(process)
        display.stop()


@contextlib.contextmanager
def game_window(build_dir):
    """The game in play; a fresh one whenever the last has ended."""
    current = {}

    def start():
        game = GameSession(os.path.join(build_dir, "app", "voidrift"), os.path.join(ROOT, "data"))
        game.confirm_name("Bench")
        game.focus()
        current["game"] = game
        current["screen"] = Screen(game.display.name, game.window(), layout.craft_centre())

    def stop():
        current["screen"].close()
        current["game"].close()

    def screen():
        if current["game"].high_scores() is not None:
            stop()
            start()
        return current["screen"]

    start()
    try:
        yield screen
    finally:
        stop()


def percentile(values, share):
    """Nearest-rank percentile."""
    ordered = sorted(values)
    return ordered[max(0, min(len(ordered) - 1, round(share * len(ordered)) - 1))]


def measure(build_dir, trials):
    """Returns the game's and the floor's delays in milliseconds."""
    delays = {"game": [], "floor": []}
    with game_window(build_dir) as game, floor_window(build_dir) as floor:
        while min(len(found) for found in delays.values()) < trials:
            for name, screen in (("game", game), ("floor", floor)):
                if len(delays[name]) < trials:
                    delay = screen().key_to_photon_ms()
                    if delay is not None:
                        delays[name].append(delay)
    return delays["game"], delays["floor"]


def summary(delays):
    return (statistics.median(delays), percentile(delays, 0.9), min(delays), max(delays))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--trials", type=int, default=TRIALS)
    args = parser.parse_args()
    game, floor = measure(os.path.abspath(args.build_dir), args.trials)
    for name, delays in (("game", game), ("floor", floor)):
        median, p90, low, high = summary(delays)
        print(f"{name:<6} median {median:.1f} ms, 90th percentile {p90:.1f} ms, "
              f"min {low:.1f}, max {high:.1f} ({len(delays)} presses)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
