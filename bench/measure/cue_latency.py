#!/usr/bin/env python3
"""How soon a cue's sound starts after the frame that caused it, on the
desktop and in the page. Goal: within 30 ms.

Desktop: golden demos replayed on screen, with OpenAL Soft's wave file
writer in the sound device's place (this machine has no sound card; the
writer mixes in real time, as a device's output does, and keeps every
sample it mixed). The game's timing log gives each frame's time and the
moment the device started ("sound started"), which is the file's first
sample. A cue's sound starts when a device could first play it: its first
audible sample's place in the file, plus the mix period that sample was
mixed in, since the writer mixes a period once its time has passed.
Measured are the frames of the demos' pinned cues (tests/golden/*.cues)
that follow silence; one over another's sound cannot be told apart in the
mix. The game and the writer both run in real time: on a machine busier
than its cores, their threads wait their turn and the figures grow.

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
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

import measure
import test_sound
import timing_log
from game_session import GameSession
from polling import wait_for

GOAL_MS = 30
DEMOS = ("lives_lost", "real_window")
GOLDEN = os.path.join(measure.ROOT, "tests", "golden")
FREQUENCY = 44100
# OpenAL Soft's default mix period, named so that the figure knows it.
PERIOD_SAMPLES = 1024
REPLAY_TIMEOUT_S = 120
ENDS_ITSELF_S = 3
# A cue counts when this long before its frame was silent.
SILENCE_BEFORE_S = 0.15
# Its sound is looked for from this long before its frame (the writer's
# file runs up to a period ahead of the frames) ...
EARLIEST_S = PERIOD_SAMPLES / FREQUENCY + 0.005
# ... to this long after.
LATEST_S = 0.25


def wave_environment(folder):
    wave = os.path.join(folder, "mix.wav")
    config = os.path.join(folder, "alsoft.conf")
    with open(config, "w") as file:
        file.write(f"[general]\ndrivers = wave\nfrequency = {FREQUENCY}\n"
                   f"period_size = {PERIOD_SAMPLES}\n[wave]\nfile = {wave}\n")
    return wave, {"ALSOFT_CONF": config, "XDG_CONFIG_HOME": folder}


def desktop_latencies(build_dir, demo):
    """The latency of each of the demo's cues that follow silence, in ms."""
    folder = tempfile.mkdtemp(prefix="voidrift-latency-")
    try:
        wave, environment = wave_environment(folder)
        game = GameSession(os.path.join(build_dir, "app", "voidrift"),
                           os.path.join(measure.ROOT, "data"), environment=environment,
                           arguments=["--replay", os.path.join(GOLDEN, f"{demo}.demo")])
        try:
            wait_for(game.output, lambda text: "playback finished" in text, REPLAY_TIMEOUT_S,
                     f"the replay of {demo} to finish")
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
        samples, rate = test_sound.read_wave(wave)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if rate != FREQUENCY:
        raise RuntimeError(f"the writer mixed at {rate} Hz, not {FREQUENCY}")
    started = [event.ns for event in events if (event.kind, event.what) == ("sound", "started")]
    if len(started) != 1:
        raise RuntimeError(f"the timing log of {demo} names the device's start "
                           f"{len(started)} times")
    frames = timing_log.ticks(events, timing_log.FRAME_TIMER)
    latencies = []
    # The cues of one frame start together: one sound's start to find.
    for frame in sorted({frame for frame, _ in test_sound.pinned_cues(demo)}):
        at_s = (frames[frame - 1] - started[0]) / 1e9
        if test_sound.loudest(samples, rate, at_s - SILENCE_BEFORE_S,
                              at_s - EARLIEST_S) > test_sound.HEARD / 4:
            continue
        first = max(0, int((at_s - EARLIEST_S) * rate))
        last = min(len(samples), int((at_s + LATEST_S) * rate))
        onset = next((i for i in range(first, last) if abs(samples[i]) > test_sound.HEARD),
                     None)
        if onset is None:
            raise RuntimeError(f"{demo}: the cue of frame {frame} was not heard")
        latencies.append(((onset + PERIOD_SAMPLES) / rate - at_s) * 1000)
    return latencies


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
    latencies = []
    for demo in DEMOS:
        latencies += desktop_latencies(build_dir, demo)
    report_latencies(report, "desktop", latencies)
    if args.site:
        import page_latency  # selenium: only where the page is measured
        print("Page, Web Audio in headless Chromium, a golden demo replayed:")
        report_latencies(report, "page", page_latency.latencies(args.site))

    return report.verdict()


if __name__ == "__main__":
    sys.exit(main())
