#!/usr/bin/env python3
"""Measures the real game window under Xvfb against the toolkit's floor.

The floor is bench/baseline_window: a bare Qt window of the game's client
size repainting 64 times a second with as many lines and dots as the game
shows. Each program runs in its own Xvfb:

- CPU: the process's user + system time over PLAY_SECONDS of play, as a share
  of one core (/proc/PID/stat). The floor and the game play side by side,
  at the same time, so that the rest of the machine's load weighs on both
  alike. The game plays with its name confirmed and Space held, so shots fly
  and the particle timer repaints too; the floor's window holds Space as
  well, since receiving the key's auto-repeat stream is the toolkit's cost.
  A second pair with no key held plays beside them, and the Space-held game
  is also shown against the floor with no key.
- Memory: the process's peak resident set (VmHWM) at the end of that play,
  the Space-held pair's.
- Start-up: launch to the end of the window's first paint, both ends on the
  monotonic clock (the programs write theirs when VOIDRIFT_REPORT_FIRST_PAINT
  names a file); the median of STARTUP_LAUNCHES launches, the floor's and the
  game's taking turns.
- Timer fidelity: the Space-held game's frame ticks over the same play, from
  the timing log the game writes when VOIDRIFT_TICK_LOG names a file.
- Key-to-photon: a press of Left to the craft's turn on screen, the game and
  the floor taking turns (bench/measure/key_to_photon.py).
- The per-tick benchmark (bench/frame_tick_bench), when it is built.

Usage: measure.py BUILD_DIR [--seconds N]. bench/measure/measure.sh builds
and calls it. Prints each figure with its goal; exits 1 if one is missed.
"""

import argparse
import contextlib
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import key_to_photon  # noqa: E402
import timing_log  # noqa: E402
from game_session import GameSession, frame_rate  # noqa: E402
from polling import wait_for  # noqa: E402
from x_display import XDisplay, start_child, stop_child  # noqa: E402

PLAY_SECONDS = 20
SETTLE_SECONDS = 1  # after play begins, before the measured stretch
# A launch takes 30 to 60 ms, and a busy host moves single ones by half
# that: the median of eleven holds still where one of five did not.
STARTUP_LAUNCHES = 11
PLAY_ATTEMPTS = 6  # a stretch in which a game ends is played again
FIRST_PAINT_TIMEOUT_S = 15

TICK_RATE_HZ = 64
TICK_PERIOD_MS = 1000 / TICK_RATE_HZ

GOALS = {
    "cpu": 1.2,        # game / floor, at most
    "memory": 1.2,     # game / floor, at most
    "startup": 1.5,    # game / floor, at most
    "tick_rate": 0.01,  # relative distance from 64 Hz, at most
    "tick_gap_p99_ms": 2.0,  # distance from 15.625 ms, at most
    **key_to_photon.GOALS,
}


# Process readings ----------------------------------------------------------

def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as file:
        # Fields after the command name, which may hold blanks: utime and
        # stime are the 14th and 15th fields of the whole line.
        fields = file.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_resident_kib(pid):
    with open(f"/proc/{pid}/status") as file:
        for line in file:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmHWM for process {pid}")


def fresh_path(scratch, name):
    """A path in `scratch` that names no file yet, so that a reading is never
    one an earlier launch left there."""
    path = os.path.join(scratch, name)
    if os.path.exists(path):
        os.remove(path)
    return path


def read_first_paint_ns(path):
    def reading():
        try:
            with open(path) as file:
                text = file.read()
        except FileNotFoundError:
            return None
        return int(text) if text.endswith("\n") else None
    return wait_for(reading, lambda value: value is not None, FIRST_PAINT_TIMEOUT_S,
                    "the first paint")


class Stretch:
    """CPU and wall time of a process and its X server over a stretch."""

    def __init__(self, pid, server_pid):
        self.pids = (pid, server_pid)
        self.start_ns = time.monotonic_ns()
        self.start_cpu = [cpu_seconds(p) for p in self.pids]

    def end(self):
        self.end_ns = time.monotonic_ns()
        wall = (self.end_ns - self.start_ns) / 1e9
        cpu = [cpu_seconds(p) - c for p, c in zip(self.pids, self.start_cpu)]
        self.cpu_share, self.server_cpu_share = (c / wall for c in cpu)
        self.peak_kib = peak_resident_kib(self.pids[0])


# The two programs --------------------------------------------------------------

class Baseline:
    name = "baseline_window"

    def __init__(self, build_dir, arguments=(), environment=None):
        self.binary = os.path.join(build_dir, "bench", "baseline_window")
        self.arguments = list(arguments)
        self.environment = environment or {}

    def launch(self, first_paint_file):
        """Starts the floor; returns (launch time, process, display)."""
        display = XDisplay()
        env = display.environment()
        env["QT_QPA_PLATFORM"] = "xcb"
        env["VOIDRIFT_REPORT_FIRST_PAINT"] = first_paint_file
        env.update(self.environment)
        launched = time.monotonic_ns()
        process = start_child([self.binary, *self.arguments], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        return launched, process, display

    def startup_ms(self, scratch):
        path = fresh_path(scratch, "first_paint")
        launched, process, display = self.launch(path)
        try:
            return (read_first_paint_ns(path) - launched) / 1e6
        finally:
            stop_child(process)
            display.stop()

    @contextlib.contextmanager
    def playing(self, scratch, held_key=None):
        """The floor, running from its first paint on, its window holding
        `held_key` if one is given: the key's auto-repeat stream is the
        toolkit's to receive, whatever the window then does with it."""
        path = fresh_path(scratch, f"floor_first_paint_{held_key or 'none'}")
        _, process, display = self.launch(path)
        try:
            read_first_paint_ns(path)
            if held_key:
                press_in_window(display, "Baseline", "keydown", held_key)
            yield Player(process.pid, display.process.pid)
            if held_key:
                press_in_window(display, "Baseline", "keyup", held_key)
        finally:
            stop_child(process)
            display.stop()


def press_in_window(display, caption, action, key):
    """Focuses the window titled `caption` on `display` and sends it a key
    action through xdotool, as the game's sessions do."""
    env = display.environment()
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", caption],
                            env=env, capture_output=True, text=True, check=True,
                            timeout=20).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True, timeout=20)
    subprocess.run(["xdotool", action, key], env=env, check=True, timeout=20)


class Game:
    name = "voidrift"

    def __init__(self, build_dir, arguments=(), environment=None):
        self.binary = os.path.join(build_dir, "app", "voidrift")
        self.arguments = arguments
        self.environment = environment or {}

    def session(self, environment):
        return GameSession(self.binary, os.path.join(ROOT, "data"),
                           environment={**self.environment, **environment},
                           arguments=self.arguments)

    def startup_ms(self, scratch):
        path = fresh_path(scratch, "first_paint")
        game = self.session({"VOIDRIFT_REPORT_FIRST_PAINT": path})
        try:
            return (read_first_paint_ns(path) - game.launched_ns) / 1e6
        finally:
            game.close()

    @contextlib.contextmanager
    def playing(self, scratch, held_key=None):
        """The game with its name confirmed, holding `held_key` if one is
        given, logging its timer ticks and keys."""
        tick_log = fresh_path(scratch, f"ticks_{held_key or 'none'}")
        game = self.session({"VOIDRIFT_TICK_LOG": tick_log})
        try:
            game.confirm_name("Bench")
            if held_key:
                game.key_down(held_key)
            yield Player(game.process.pid, game.display.process.pid, game, tick_log)
            if held_key:
                game.key_up(held_key)
        finally:
            game.close()


class Player:
    """One program playing: what the stretch reads from it."""

    def __init__(self, pid, server_pid, game=None, tick_log=None):
        self.pid, self.server_pid = pid, server_pid
        self.game, self.tick_log = game, tick_log

    def still_playing(self):
        return self.game is None or (self.game.high_scores() is None and
                                     (frame_rate(self.game.caption()) or 0) > 0)

    def ticks(self, stretch):
        return [t for t in timing_log.ticks(timing_log.read(self.tick_log), "Update_craft_timer")
                if stretch.start_ns <= t <= stretch.end_ns]


def play_side_by_side(floor, game, scratch, seconds):
    """Four programs at once, each in its own X display, over one stretch, so
    that whatever else the machine does weighs on all alike: the game and
    the floor each with Space held, and each with no key held. A stretch in
    which a game ends is played again. Returns the four stretches (floor and
    game with Space, floor and game without) and the frame ticks of the
    Space-held game."""
    for _ in range(PLAY_ATTEMPTS):
        with contextlib.ExitStack() as running:
            players = [running.enter_context(floor.playing(scratch, held_key="space")),
                       running.enter_context(game.playing(scratch, held_key="space")),
                       running.enter_context(floor.playing(scratch)),
                       running.enter_context(game.playing(scratch))]
            time.sleep(SETTLE_SECONDS)
            stretches = [Stretch(p.pid, p.server_pid) for p in players]
            time.sleep(seconds)
            for stretch in stretches:
                stretch.end()
            if all(p.still_playing() for p in players):
                return stretches, players[1].ticks(stretches[1])
        print("  a game ended within the stretch; playing again", file=sys.stderr)
    raise RuntimeError(f"a game ended within {seconds} s in {PLAY_ATTEMPTS} tries")


def percentile(values, share):
    """Nearest-rank percentile."""
    ordered = sorted(values)
    return ordered[max(0, min(len(ordered) - 1, round(share * len(ordered)) - 1))]


# Report ------------------------------------------------------------------------

def machine():
    with open("/proc/meminfo") as file:
        memory_kib = int(file.readline().split()[1])
    model = "unknown"
    with open("/proc/cpuinfo") as file:
        for line in file:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    system = "unknown"
    with open("/etc/os-release") as file:
        for line in file:
            if line.startswith("PRETTY_NAME="):
                system = line.split("=", 1)[1].strip().strip('"')
    return (f"{os.cpu_count()} CPUs ({model}), {memory_kib / 1048576:.1f} GiB, {system}, "
            f"load average {os.getloadavg()[0]:.2f} at start")


class Report:
    def __init__(self):
        self.missed = []

    def figure(self, name, value, goal_text, met):
        verdict = "pass" if met else "FAIL"
        if not met:
            self.missed.append(name)
        print(f"  {name:<34} {value:<36} goal {goal_text:<22} {verdict}")

    def info(self, name, value):
        print(f"  {name:<34} {value}")

    def verdict(self):
        """Prints what was missed, if anything; the program's exit status."""
        if self.missed:
            print(f"Missed: {', '.join(self.missed)}")
            return 1
        print("Every goal met.")
        return 0


def run_frame_tick_bench(build_dir, report):
    binary = os.path.join(build_dir, "bench", "frame_tick_bench")
    if not os.path.exists(binary):
        report.info("per-tick benchmark", "not built")
        return
    result = subprocess.run([binary, "--benchmark_format=json"], capture_output=True,
                            text=True, check=True)
    for benchmark in json.loads(result.stdout)["benchmarks"]:
        counters = {key: value for key, value in benchmark.items()
                    if key not in ("name", "family_index", "per_family_instance_index",
                                   "run_name", "run_type", "repetitions", "repetition_index",
                                   "threads", "iterations", "real_time", "cpu_time",
                                   "time_unit")}
        extra = ", ".join(f"{key} {value:.4g}" if isinstance(value, float) else
                          f"{key} {value}" for key, value in counters.items())
        report.info(benchmark["name"], f"{benchmark['real_time']:.4g} "
                    f"{benchmark['time_unit']} per iteration; {extra}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--seconds", type=float, default=PLAY_SECONDS)
    parser.add_argument("--trials", type=int, default=key_to_photon.TRIALS,
                        help="presses of Left for the key-to-photon delay")
    parser.add_argument("--record-demos", action="store_true",
                        help="every game records a demo, to measure what recording costs")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)
    floor = Baseline(build_dir)
    game = Game(build_dir, ["--record", "measured.demo"] if args.record_demos else [])

    print(f"Machine: {machine()}")
    report = Report()
    with tempfile.TemporaryDirectory(prefix="voidrift-measure-") as scratch:
        print(f"Start-up, median of {STARTUP_LAUNCHES} launches each, after one to warm up:")
        startups = {floor.name: [], game.name: []}
        for launch in range(STARTUP_LAUNCHES + 1):
            for program in (floor, game):
                took = program.startup_ms(scratch)
                if launch > 0:
                    startups[program.name].append(took)
        floor_startup = statistics.median(startups[floor.name])
        game_startup = statistics.median(startups[game.name])

        print(f"Playing {args.seconds:g} s side by side: the floor and the game with Space held, "
              "the floor and the game with no key held ...")
        (floor_play, game_play, idle_floor_play, idle_play), ticks = play_side_by_side(
            floor, game, scratch, args.seconds)

    print(f"Key-to-photon, {args.trials} presses of Left each, the floor and the game taking "
          "turns ...")
    game_delays, floor_delays = key_to_photon.measure(build_dir, args.trials)

    def share(play):
        return f"{play.cpu_share:.1%}"

    print("Figures (game / floor):")
    cpu_ratio = game_play.cpu_share / floor_play.cpu_share
    report.figure("CPU, share of one core, Space held",
                  f"{share(game_play)} / {share(floor_play)} = {cpu_ratio:.2f}x",
                  f"<= {GOALS['cpu']}x", cpu_ratio <= GOALS["cpu"])
    report.info("  against the floor with no key",
                f"{share(game_play)} / {share(idle_floor_play)} = "
                f"{game_play.cpu_share / idle_floor_play.cpu_share:.2f}x (not a goal)")
    report.info("CPU with no key held",
                f"{share(idle_play)} / {share(idle_floor_play)} = "
                f"{idle_play.cpu_share / idle_floor_play.cpu_share:.2f}x (not a goal)")
    memory_ratio = game_play.peak_kib / floor_play.peak_kib
    report.figure("peak resident memory (VmHWM)",
                  f"{game_play.peak_kib / 1024:.1f} / {floor_play.peak_kib / 1024:.1f} MiB = "
                  f"{memory_ratio:.2f}x", f"<= {GOALS['memory']}x",
                  memory_ratio <= GOALS["memory"])
    report.info("  against the floor with no key",
                f"{game_play.peak_kib / 1024:.1f} / {idle_floor_play.peak_kib / 1024:.1f} MiB = "
                f"{game_play.peak_kib / idle_floor_play.peak_kib:.2f}x (not a goal)")
    startup_ratio = game_startup / floor_startup
    report.figure("launch to first paint",
                  f"{game_startup:.0f} / {floor_startup:.0f} ms = {startup_ratio:.2f}x",
                  f"<= {GOALS['startup']}x", startup_ratio <= GOALS["startup"])
    report.info("X server CPU, Space held",
                f"{game_play.server_cpu_share:.1%} / {floor_play.server_cpu_share:.1%} "
                "(not a goal)")

    print(f"Frame ticks of the game over {args.seconds:g} s:")
    if len(ticks) < 2:
        raise RuntimeError("the game logged no frame ticks")
    rate = (len(ticks) - 1) / ((ticks[-1] - ticks[0]) / 1e9)
    report.figure("ticks per second", f"{rate:.2f} ({len(ticks)} ticks)",
                  f"64 +- {GOALS['tick_rate']:.0%}",
                  abs(rate - TICK_RATE_HZ) <= GOALS["tick_rate"] * TICK_RATE_HZ)
    gaps_ms = [(later - earlier) / 1e6 for earlier, later in zip(ticks, ticks[1:])]
    p99 = percentile(gaps_ms, 0.99)
    report.figure("gap between ticks, 99th percentile", f"{p99:.3f} ms",
                  f"15.625 +- {GOALS['tick_gap_p99_ms']:g} ms",
                  abs(p99 - TICK_PERIOD_MS) <= GOALS["tick_gap_p99_ms"])
    report.info("gap between ticks, median / 1st pct / max",
                f"{statistics.median(gaps_ms):.3f} / {percentile(gaps_ms, 0.01):.3f} / "
                f"{max(gaps_ms):.3f} ms")

    print("Key-to-photon, Left pressed to the craft's turn on screen (game / floor):")
    game_median, game_p90, game_min, game_max = key_to_photon.summary(game_delays)
    floor_median, floor_p90, floor_min, floor_max = key_to_photon.summary(floor_delays)
    median_ratio = game_median / floor_median
    report.figure("median", f"{game_median:.1f} / {floor_median:.1f} ms = {median_ratio:.2f}x",
                  f"<= {GOALS['median_ratio']}x", median_ratio <= GOALS["median_ratio"])
    report.figure("90th percentile", f"{game_p90:.1f} / {floor_p90:.1f} ms",
                  f"floor + {GOALS['p90_excess_ms']:g} ms",
                  game_p90 <= floor_p90 + GOALS["p90_excess_ms"])
    report.info("min / max", f"{game_min:.1f} / {game_max:.1f} ms against "
                f"{floor_min:.1f} / {floor_max:.1f} ms")

    print("Per-tick benchmark (headless, one frame tick):")
    run_frame_tick_bench(build_dir, report)

    return report.verdict()


if __name__ == "__main__":
    sys.exit(main())
