#!/usr/bin/env python3
"""Measures the game's page in headless Chromium against the browser's floor.

The floor is bench/web/baseline_page.html: a bare canvas page of the game's
client size. Figures, each with its goal:

- Transfer size: what a first visit fetches, html + js + wasm (the shipped
  shapes ride inside the js), with the web app manifest and the service
  worker, each compressed with gzip as a static host serves it (level 6):
  at most 100 KB. A site without a manifest has RESERVED_KB of the goal
  kept for the two.
- Start: from navigation (performance.timeOrigin) to the end of the first
  frame drawn on the canvas, for the game and for the floor drawing the
  game's first picture (its lines, taken from the game); the median of
  STARTUP_LOADS loads each, taking turns in one browser after a load of each
  to warm its cache. Game / floor: at most 1.5.
- CPU while playing: the game with its name confirmed and Space held, heard
  as a player hears it, and the floor drawing as many lines and dots at
  64 Hz and playing a tone through Web Audio without a break (the floor of
  a page that is heard, as the desktop's sound is measured), side by side
  in two browsers over PLAY_SECONDS; user + system time of each browser's
  whole process tree (/proc/PID/stat), as a share of one core, both
  browsers on the same PLAY_CORES cores. The median of PLAY_ROUNDS
  stretches, each figure's taking turns with the others'. Game / floor: at
  most 1.3.
- CPU while playing with the touch controls shown: the same, with the page
  on an emulated touch screen and Fire held by a finger. Game / floor: at
  most 1.3.
- CPU while playing, muted: the game muted with M beside the silent floor.
  Game / floor: at most 1.3.
- Frame tick: the game's frame ticks per second over a stretch of its own
  beside the floor, from the page's timing log (?timing): 64 +- 1 %. The
  CPU stretches keep no log, as a player's page keeps none.

A stretch in which the rocks end the game is played again.

Usage: measure_page.py SITE_FOLDER [--seconds N] [--rounds N].
bench/web/measure.sh builds the page and calls it. Exits 1 if a goal is
missed.
"""

import argparse
import contextlib
import gzip
import json
import os
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from page_session import PageVisit, serve  # noqa: E402
from polling import wait_for  # noqa: E402

PLAY_SECONDS = 10
# One stretch's ratio strayed by up to a third either way on an idle host
# with each browser on cores of its own (1.16 to 1.68 among one run's
# nine), and by up to a fifth on shared ones (PLAY_CORES): the median of
# nine moves less from run to run than the median of five did.
PLAY_ROUNDS = 9
# A game the rocks end within a stretch is played again, this many times at
# most.
GAME_OVER_RETRIES = 3
SETTLE_SECONDS = 1
# Both browsers of a stretch run on the same two cores. Each on cores of
# its own, the floor's own unchanging work took from 6.7 to 11.4 % of a
# core from one stretch to the next on an idle host, whose cores run at
# speeds of their own from moment to moment, and one stretch's ratio
# strayed from 0.96 to 1.63; on shared cores both are slowed alike, and six
# stretches' ratios lay within 1.17 and 1.35, about the same median.
PLAY_CORES = 2
# A load takes 60 to 170 ms, and a busy host moves single ones by half that:
# the median of 21 holds still where one of five or eleven did not.
STARTUP_LOADS = 21
GOALS = {"transfer_kb": 100, "startup": 1.5, "cpu": 1.3, "tick_rate": 0.01}
# The page's files a first visit fetches; the folder's index.html only
# leads to voidrift.html.
PAGE_FILES = ("voidrift.html", "voidrift.js", "voidrift.wasm")
# What a manifest and a service worker take, kept from the goal when the
# site has none yet.
RESERVED_KB = 3
# The page's word that a game is being played (voidriftPage.phase).
PLAYING = 1


def transfer_bytes(site):
    """Gzipped sizes of the page's files, its manifest and service worker."""
    sizes = {}
    for name in sorted(os.listdir(site)):
        offline = name.endswith((".webmanifest", ".json")) or (
            name.endswith(".js") and name not in PAGE_FILES)
        if name in PAGE_FILES or offline:
            with open(os.path.join(site, name), "rb") as file:
                sizes[name] = len(gzip.compress(file.read(), compresslevel=6))
    return sizes


def process_tree(root_pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            with contextlib.suppress(OSError):
                with open(f"/proc/{entry}/stat") as file:
                    parent = int(file.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
    tree, todo = [], [root_pid]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        with contextlib.suppress(OSError):
            with open(f"/proc/{pid}/stat") as file:
                fields = file.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
    return total / os.sysconf("SC_CLK_TCK")


def browser_pids(visit):
    """The browser's processes, without the WebDriver server above them."""
    driver_pid = visit.browser.service.process.pid
    return [pid for pid in process_tree(driver_pid) if pid != driver_pid]


def first_frame_lines(visit):
    """The game's first picture as absolute pixel lines x1, y1, x2, y2."""
    return visit.script("""
        var lines = [];
        voidriftPage.surfaces.forEach(function(surface, index) {
          var x = 0, y = 0;
          if (index >= 0) {
            var element = voidriftPage.elements.get(index);
            for (var at = element; at && at.id !== 'vr-game'; at = at.offsetParent) {
              x += at.offsetLeft; y += at.offsetTop;
            }
          }
          for (var i = 0; i < surface.lines.length; i += 4) {
            lines.push(surface.lines[i] + x, surface.lines[i + 1] + y,
                       surface.lines[i + 2] + x, surface.lines[i + 3] + y);
          }
        });
        return lines;""")


def measure_startup(address):
    visit = PageVisit(address, "")
    try:
        def load(page, reading):
            visit.browser.get(address + page)
            return wait_for(lambda: visit.script(f"return window.{reading}"),
                            lambda value: value is not None, 30, "the first frame")
        game, floor = [], []
        load("voidrift.html", "voidriftPage && voidriftPage.firstFrameAt")
        load("baseline.html", "floorFirstFrameAt")
        for _ in range(STARTUP_LOADS):
            game.append(load("voidrift.html", "voidriftPage && voidriftPage.firstFrameAt"))
            floor.append(load("baseline.html", "floorFirstFrameAt"))
        return game, floor
    finally:
        visit.close()


def confirm_name(visit):
    """The name confirmed, and play begun by the page's own word: a visit
    that keeps no timing log has no frame ticks to count."""
    visit.type_text("Ada")
    visit.click("That's my name!")
    wait_for(lambda: visit.script("return voidriftPage.phase"), lambda phase: phase == PLAYING,
             30, "play to start")


def hold_fire_by_touch(visit):
    """The page on a touch screen, its controls shown, and a finger on
    Fire."""
    visit.browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                  {"enabled": True, "maxTouchPoints": 5})
    visit.reload()
    confirm_name(visit)
    fire = visit.element('#vr-stage button[aria-label="Fire"]').rect
    finger = {"x": fire["x"] + fire["width"] / 2, "y": fire["y"] + fire["height"] / 2, "id": 0}
    visit.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                  {"type": "touchStart", "touchPoints": [finger]})


@contextlib.contextmanager
def browsers_on_shared_cores():
    """Browsers started within run on PLAY_CORES of this process's cores:
    a process's children take its thread's cores."""
    before = os.sched_getaffinity(0)
    os.sched_setaffinity(0, sorted(before)[:PLAY_CORES])
    try:
        yield
    finally:
        os.sched_setaffinity(0, before)


def measure_play(address, seconds, touch=False, heard=True, timed=False):
    """The game and the floor side by side for `seconds`: each one's share
    of a core, and with `timed` the game's frame ticks per second; None
    when the game ended within the stretch. The floor holds Space too;
    where the game is `heard`, the floor plays its tone, and the game is
    muted with M where not."""
    with browsers_on_shared_cores():
        game = PageVisit(address, "?timing" if timed else "")
        floor = PageVisit(address, "?play&sound" if heard else "?play", page="baseline.html")
    try:
        if touch:
            hold_fire_by_touch(game)
        else:
            confirm_name(game)
            if not heard:
                game.key("m")
            game.key_down("space")
        floor.key_down("space")
        time.sleep(SETTLE_SECONDS)
        game_pids, floor_pids = browser_pids(game), browser_pids(floor)
        start = time.monotonic()
        game_cpu, floor_cpu = cpu_seconds(game_pids), cpu_seconds(floor_pids)
        start_ms = game.script("return performance.now()")
        time.sleep(seconds)
        wall = time.monotonic() - start
        game_cpu = (cpu_seconds(game_pids) - game_cpu) / wall
        floor_cpu = (cpu_seconds(floor_pids) - floor_cpu) / wall
        end_ms = game.script("return performance.now()")
        # The rocks may end a game within the stretch, and a page at game
        # over draws nothing: its figure would be no player's.
        if game.script("return voidriftPage.phase") != PLAYING:
            return None
        rate = None
        if timed:
            ticks = [ms for ms in game.ticks("Update_craft_timer") if start_ms <= ms <= end_ms]
            rate = (len(ticks) - 1) * 1000 / (ticks[-1] - ticks[0])
        return game_cpu, floor_cpu, rate
    finally:
        game.close()
        floor.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--seconds", type=float, default=PLAY_SECONDS)
    parser.add_argument("--rounds", type=int, default=PLAY_ROUNDS)
    arguments = parser.parse_args()

    missed = []

    def report(name, text, met):
        print(f"{name:<28} {text}  {'met' if met else 'MISSED'}")
        if not met:
            missed.append(name)

    sizes = transfer_bytes(arguments.site)
    total_kb = sum(sizes.values()) / 1024
    detail = ", ".join(f"{name} {size / 1024:.1f}" for name, size in sizes.items())
    goal_kb = GOALS["transfer_kb"]
    if not any(name.endswith((".webmanifest", ".json")) for name in sizes):
        goal_kb -= RESERVED_KB
        detail += f"; {RESERVED_KB} KB kept for a manifest and a service worker"
    report("transfer size (gzip)", f"{total_kb:.1f} KB ({detail}); goal <= {goal_kb} KB",
           total_kb <= goal_kb)

    with tempfile.TemporaryDirectory() as folder:
        for name in os.listdir(arguments.site):
            shutil.copy(os.path.join(arguments.site, name), folder)
        with serve(folder) as address:
            first = PageVisit(address, "")
            try:
                lines = first_frame_lines(first)
            finally:
                first.close()
            with open(os.path.join(HERE, "baseline_page.html")) as file:
                baseline = file.read().replace("/*FIRST_FRAME*/[]", json.dumps(lines))
            with open(os.path.join(folder, "baseline.html"), "w") as file:
                file.write(baseline)

            game_loads, floor_loads = measure_startup(address)
            game_start, floor_start = statistics.median(game_loads), statistics.median(floor_loads)
            ratio = game_start / floor_start
            # How far single turns stray says how far the host's load moves
            # the verdict: on a shared host it moves the floor most.
            turns = [game / floor for game, floor in zip(game_loads, floor_loads)]
            report("start (first frame)", f"game {game_start:.1f} ms, floor {floor_start:.1f} ms "
                   f"({len(lines) // 4} lines), ratio {ratio:.2f} (single turns {min(turns):.2f} "
                   f"to {max(turns):.2f}); goal <= {GOALS['startup']}",
                   ratio <= GOALS["startup"])

            def played(**stretch):
                for _ in range(GAME_OVER_RETRIES):
                    figures = measure_play(address, arguments.seconds, **stretch)
                    if figures is not None:
                        return figures
                raise RuntimeError(f"the rocks ended the game in {GAME_OVER_RETRIES} stretches")

            # The figures take turns, so that a busy moment of the host
            # falls on all three alike.
            stretches = {"CPU while playing": {"touch": False, "heard": True},
                         "CPU, touch controls shown": {"touch": True, "heard": True},
                         "CPU while playing, muted": {"touch": False, "heard": False}}
            rounds = {name: [] for name in stretches}
            for _ in range(arguments.rounds):
                for name, stretch in stretches.items():
                    rounds[name].append(played(**stretch))
            for name, stretch in stretches.items():
                game_cpu = statistics.median(game for game, _, _ in rounds[name])
                floor_cpu = statistics.median(floor for _, floor, _ in rounds[name])
                ratios = [game / floor for game, floor, _ in rounds[name]]
                ratio = statistics.median(ratios)
                floor = "floor with its tone" if stretch["heard"] else "silent floor"
                report(name, f"game {100 * game_cpu:.1f} %, {floor} {100 * floor_cpu:.1f} % of a "
                       f"core, ratio {ratio:.2f} (rounds {min(ratios):.2f} to {max(ratios):.2f}); "
                       f"goal <= {GOALS['cpu']}", ratio <= GOALS["cpu"])

            _, _, rate = played(timed=True)
            report("frame tick", f"{rate:.2f} ticks/s; goal 64 +- 1 %",
                   abs(rate / 64 - 1) <= GOALS["tick_rate"])
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
