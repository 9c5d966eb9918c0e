#!/usr/bin/env python3
"""How soon a cue's sound starts after the frame that caused it, on the
desktop and in the page. Goal: within 30 ms.

Desktop: golden demos replayed on screen, with OpenAL Soft's wave file
writer in the sound device's place (this machine has no sound card; the
writer mixes in real time, as a device's output does, a period once its
time has passed, and writes each period to its file as it mixes it). The
file's size is read every POLL_S while the game plays: a cue's sound starts
when its first audible sample reached the file, as a device could not play
it sooner, after the frame tick (the game's timing log) that made it. No
mix period or start of the device is assumed. Measured are the frames of
the demos' pinned cues (tests/golden/*.cues) that follow silence; one over
another's sound cannot be told apart in the mix. The timing log also
names each cue as the game hands it to the device ("sound <cue>"), which
splits the figure into the game's part and the device's. The game and the
writer both run in real time: on a machine busier than its cores, their
threads wait their turn and the figures grow.

Page: a golden demo replayed in headless Chromium (build/web/site),
through a tap on Web Audio the page is given: each sound the page starts,
at performance.now(), with the time Web Audio is asked to start it at, and
the context's own output latency. A cue's sound starts at its start call,
plus the wait to its start time, plus the context's latency, after the
frame tick (the page's timing log) that made it.

Usage: cue_latency.py BUILD_DIR [--site SITE_DIR]. The page part needs
selenium (Debian's /usr/bin/python3). Prints median / p90 / max against
the goal; exits 1 if a goal is missed.
"""

import argparse
import bisect
import contextlib
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

import measure
import test_sound
import timing_log
from game_session import GameSession
from polling import wait_for

GOAL_MS = 30
DEMOS = ("lives_lost", "real_window")
GOLDEN = os.path.join(measure.ROOT, "tests", "golden")
FREQUENCY = 44100
# OpenAL Soft's default mix period, as a player who set nothing has it.
PERIOD_SAMPLES = 1024
REPLAY_TIMEOUT_S = 120
ENDS_ITSELF_S = 3
# How often the wave file's size is read: well under the mix period.
POLL_S = 0.0005
# A cue counts when this long before its frame was silent.
SILENCE_BEFORE_S = 0.15
# Its sound is looked for this long after its frame.
LATEST_S = 0.25


def wave_environment(folder):
    wave = os.path.join(folder, "mix.wav")
    config = os.path.join(folder, "alsoft.conf")
    with open(config, "w") as file:
        file.write(f"[general]\ndrivers = wave\nfrequency = {FREQUENCY}\n"
                   f"period_size = {PERIOD_SAMPLES}\n[wave]\nfile = {wave}\n")
    return wave, {"ALSOFT_CONF": config, "XDG_CONFIG_HOME": folder}


class FileGrowth:
    """When a file being written reached each of its sizes, on the timing
    log's clock: its size read every POLL_S on a thread of its own."""

    def __init__(self, path):
        self.path = path
        self.times_ns = []
        self.sizes = []
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._watch, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *_):
        self._stop.set()
        self._thread.join()

    def _watch(self):
        # A reading a busy machine holds back would make the sound late;
        # where it may, the reader runs ahead of every ordinary thread (it
        # sleeps between readings, so they lose little).
        with contextlib.suppress(PermissionError):
            os.sched_setscheduler(0, os.SCHED_FIFO, os.sched_param(1))
        while not self._stop.is_set():
            try:
                size = os.stat(self.path).st_size
            except FileNotFoundError:
                size = 0
            if not self.sizes or size != self.sizes[-1]:
                self.times_ns.append(time.monotonic_ns())
                self.sizes.append(size)
            time.sleep(POLL_S)

    def size_at(self, ns):
        """The file's size as last read at or before `ns`."""
        index = bisect.bisect_right(self.times_ns, ns) - 1
        return self.sizes[index] if index >= 0 else 0

    def reached(self, size):
        """When the file first held `size` bytes; None if it never did."""
        index = bisect.bisect_left(self.sizes, size)
        return self.times_ns[index] if index < len(self.sizes) else None


def desktop_latencies(build_dir, demo):
    """For each of the demo's cues that follow silence, in ms: the frame
    tick to its sound in the device's output, and the frame tick to the
    cue handed to the device."""
    folder = tempfile.mkdtemp(prefix="voidrift-latency-")
    try:
        wave, environment = wave_environment(folder)
        with FileGrowth(wave) as growth:
            game = GameSession(os.path.join(build_dir, "app", "voidrift"),
                               os.path.join(measure.ROOT, "data"), environment=environment,
                               arguments=["--replay", os.path.join(GOLDEN, f"{demo}.demo")])
            try:
                wait_for(game.output, lambda text: "playback finished" in text,
                         REPLAY_TIMEOUT_S, f"the replay of {demo} to finish")
                # A demo whose player left through the menu closes the window
                # itself; any other stays on its last picture until Esc.
                try:
                    game.process.wait(ENDS_ITSELF_S)
                except subprocess.TimeoutExpired:
                    game.focus()
                    game.key("Escape")
                if game.exit_status() != 0:
                    raise RuntimeError(f"the replay of {demo} failed:\n{game.output()}")
                events = timing_log.read(game.timing_log)
            finally:
                game.close()
        with open(wave, "rb") as file:
            fmt, data_start, _ = test_sound.wave_chunks(file.read(), wave)
        samples, rate = test_sound.read_wave(wave)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if rate != FREQUENCY:
        raise RuntimeError(f"the writer mixed at {rate} Hz, not {FREQUENCY}")
    frame_bytes = struct.unpack("<H", fmt[12:14])[0]
    frames = timing_log.ticks(events, timing_log.FRAME_TIMER)
    handed = [event.ns for event in events if event.kind == "sound"]
    heard, game_part = [], []
    # The cues of one frame start together: one sound's start to find.
    for frame in sorted({frame for frame, _ in test_sound.pinned_cues(demo)}):
        tick_ns = frames[frame - 1]
        # What the file held as the frame ticked: the sound a player had
        # heard by then, and the place from which its cue can sound.
        held = max(0, (growth.size_at(tick_ns) - data_start) // frame_bytes)
        if test_sound.loudest(samples, rate, held / rate - SILENCE_BEFORE_S,
                              held / rate) > test_sound.HEARD / 4:
            continue
        last = min(len(samples), held + int(LATEST_S * rate))
        onset = next((i for i in range(held, last) if abs(samples[i]) > test_sound.HEARD),
                     None)
        if onset is None:
            raise RuntimeError(f"{demo}: the cue of frame {frame} was not heard")
        reached_ns = growth.reached(data_start + (onset + 1) * frame_bytes)
        if reached_ns is None:
            raise RuntimeError(f"{demo}: the cue of frame {frame} reached the file after "
                               "its last reading")
        heard.append((reached_ns - tick_ns) / 1e6)
        handed_ns = handed[bisect.bisect_left(handed, tick_ns)]
        game_part.append((handed_ns - tick_ns) / 1e6)
    return heard, game_part


def summary(latencies):
    ordered = sorted(latencies)
    return statistics.median(ordered), measure.percentile(ordered, 0.9), ordered[-1]


def report_latencies(report, where, latencies):
    median, p90, worst = summary(latencies)
    report.figure(f"{where}, {len(latencies)} cues",
                  f"median {median:.1f} / p90 {p90:.1f} / max {worst:.1f} ms",
                  f"<= {GOAL_MS} ms", worst <= GOAL_MS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--site", help="the built page's folder (build/web/site)")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)

    print(f"Machine: {measure.machine()}")
    report = measure.Report()
    print("Desktop, OpenAL Soft's wave file writer, golden demos replayed on screen:")
    latencies, game_parts = [], []
    for demo in DEMOS:
        heard, game_part = desktop_latencies(build_dir, demo)
        latencies += heard
        game_parts += game_part
    report_latencies(report, "desktop", latencies)
    median, p90, worst = summary(game_parts)
    report.info("  of which the frame to the device",
                f"median {median:.1f} / p90 {p90:.1f} / max {worst:.1f} ms (not a goal)")
    if args.site:
        import page_latency  # selenium: only where the page is measured
        print("Page, Web Audio in headless Chromium, a golden demo replayed:")
        report_latencies(report, "page", page_latency.latencies(args.site))

    return report.verdict()


if __name__ == "__main__":
    sys.exit(main())
