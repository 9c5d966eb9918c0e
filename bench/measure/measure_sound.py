#!/usr/bin/env python3
"""Measures what the game's sound costs, under Xvfb, side by side with its
floors, as measure.py measures the game's window.

A machine with no sound card stands in for one that has it with OpenAL
Soft's null output (ALSOFT_DRIVERS=null): it mixes every voice in real time
on a thread and a clock of its own, as a device's output does, and drops
the mix. Its wave file writer mixes as well, but adds the writes of a file
and is never paused by the game (sound/openal_output.cpp), so it would
measure the file, not the sound.

- Sound on: the game with its name confirmed and Space held (a shot's sound
  every 406 ms, the device kept running between them while in play),
  beside the floor holding Space too and playing a looped tone through
  OpenAL without a break (bench/baseline_window --openal-stream, the
  library loaded as the game loads it). CPU share and peak memory, game /
  floor at most 1.2. The bare floor and the game with no device play
  beside them, to show what the sound adds.
- Silence costs nothing: the game with a device and the game with none,
  side by side in each state where nothing sounds: waiting for a name,
  paused through the options menu after a shot, and at game over after a
  demo's last cue (tests/golden/lives_lost.demo, replayed on screen). The
  CPU with a device may be at most GOALS["silence_excess"] (a share of
  one core) above the one without.

"With no device" is the game on a machine with no sound system, which
does not load OpenAL at all: run this where there is none (the game then
says "Sound is off"), as on this project's build machines.

Usage: measure_sound.py BUILD_DIR [--seconds N]. Prints each figure with
its goal; exits 1 if one is missed.
"""

import argparse
import contextlib
import os
import shutil
import sys
import tempfile
import time

import measure
from game_session import GameSession, frame_rate
from polling import wait_for

NULL_DEVICE = {"ALSOFT_DRIVERS": "null"}
SOUND_OFF = "Sound is off"
GOALS = {
    "cpu": 1.2,     # game / floor, at most
    "memory": 1.2,  # game / floor, at most
    # Four clock ticks over a 20 s stretch: the noise of readings this small
    # on a shared machine. A device left mixing silence costs 0.5 % or more.
    "silence_excess": 0.002,
}
DEMO_AT_GAME_OVER = os.path.join(measure.ROOT, "tests", "golden", "lives_lost.demo")
REPLAY_TIMEOUT_S = 60
# After the state is reached, before the stretch: long enough for the last
# sound (the game's end, one second) to have finished.
QUIET_SETTLE_S = 2


def scratch_config(scratch, name):
    """A settings folder of its own, so that no kept mute choice silences a
    game that should sound."""
    folder = os.path.join(scratch, f"config_{name}")
    os.makedirs(folder, exist_ok=True)
    return {"XDG_CONFIG_HOME": folder}


@contextlib.contextmanager
def quiet_game(build_dir, scratch, state, with_device):
    """The game brought to `state` ("name", "paused" or "game over") with a
    device or with none; yields the player the stretch reads."""
    environment = scratch_config(scratch, f"{state}_{with_device}")
    if with_device:
        environment.update(NULL_DEVICE)
    arguments = ["--replay", DEMO_AT_GAME_OVER] if state == "game over" else []
    game = GameSession(os.path.join(build_dir, "app", "voidrift"),
                       os.path.join(measure.ROOT, "data"), environment=environment,
                       arguments=arguments)
    try:
        game.window()
        if state == "paused":
            game.confirm_name("Bench")
            game.key("space")  # a shot's sound, so that the device had to wake
            game.key("p")
        elif state == "game over":
            wait_for(game.output, lambda text: "playback finished" in text, REPLAY_TIMEOUT_S,
                     "the demo to end the game")
        said_off = SOUND_OFF in game.output()
        if said_off == with_device:
            raise RuntimeError(f"the game {'with' if with_device else 'without'} a device "
                               f"printed: {game.output()!r}")
        yield measure.Player(game.process.pid, game.display.process.pid)
    finally:
        game.close()


def play_with_sound(build_dir, scratch, seconds):
    """Four programs at once: the game with a device and the floor with its
    stream, each with Space held, and the game with no device and the bare
    floor, also with Space held. Returns their stretches in that order."""
    floor_stream = measure.Baseline(build_dir, ["--openal-stream"], NULL_DEVICE)
    floor = measure.Baseline(build_dir)
    game_sound = measure.Game(build_dir, environment={**NULL_DEVICE,
                                                      **scratch_config(scratch, "sound")})
    game_silent = measure.Game(build_dir, environment=scratch_config(scratch, "silent"))
    for _ in range(measure.PLAY_ATTEMPTS):
        with contextlib.ExitStack() as running:
            players = [running.enter_context(program.playing(scratch, held_key="space"))
                       for program in (game_sound, floor_stream, game_silent, floor)]
            time.sleep(measure.SETTLE_SECONDS)
            stretches = [measure.Stretch(p.pid, p.server_pid) for p in players]
            time.sleep(seconds)
            for stretch in stretches:
                stretch.end()
            if all(p.still_playing() for p in players):
                return stretches
        print("  a game ended within the stretch; playing again", file=sys.stderr)
    raise RuntimeError(f"a game ended within {seconds} s in {measure.PLAY_ATTEMPTS} tries")


def measure_silence(build_dir, scratch, seconds):
    """The six quiet games at once; returns {(state, with_device): stretch}."""
    cases = [(state, with_device) for state in ("name", "paused", "game over")
             for with_device in (True, False)]
    with contextlib.ExitStack() as running:
        players = {case: running.enter_context(quiet_game(build_dir, scratch, *case))
                   for case in cases}
        time.sleep(QUIET_SETTLE_S)
        stretches = {case: measure.Stretch(p.pid, p.server_pid) for case, p in players.items()}
        time.sleep(seconds)
        for stretch in stretches.values():
            stretch.end()
    return stretches


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--seconds", type=float, default=measure.PLAY_SECONDS)
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)

    print(f"Machine: {measure.machine()}")
    report = measure.Report()
    scratch = tempfile.mkdtemp(prefix="voidrift-measure-sound-")
    try:
        print(f"Playing {args.seconds:g} s side by side with Space held: the game with a device, "
              "the floor with its stream, the game with none, the bare floor ...")
        sound, stream, silent, bare = play_with_sound(build_dir, scratch, args.seconds)
        print(f"Waiting {args.seconds:g} s side by side: the game with a device and with none, "
              "waiting for a name, paused, and at game over ...")
        quiet = measure_silence(build_dir, scratch, args.seconds)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    def share(stretch):
        return f"{stretch.cpu_share:.2%}"

    def mib(stretch):
        return f"{stretch.peak_kib / 1024:.1f}"

    print("Sound on, Space held (game with a device / floor with its stream):")
    cpu_ratio = sound.cpu_share / stream.cpu_share
    report.figure("CPU, share of one core", f"{share(sound)} / {share(stream)} = {cpu_ratio:.2f}x",
                  f"<= {GOALS['cpu']}x", cpu_ratio <= GOALS["cpu"])
    memory_ratio = sound.peak_kib / stream.peak_kib
    report.figure("peak resident memory (VmHWM)",
                  f"{mib(sound)} / {mib(stream)} MiB = {memory_ratio:.2f}x",
                  f"<= {GOALS['memory']}x", memory_ratio <= GOALS["memory"])
    report.info("  the game with no device", f"CPU {share(silent)}, {mib(silent)} MiB (not a goal)")
    report.info("  the bare floor", f"CPU {share(bare)}, {mib(bare)} MiB (not a goal)")

    print("Silence (game with a device / game with none):")
    for state in ("name", "paused", "game over"):
        on, off = quiet[(state, True)], quiet[(state, False)]
        excess = on.cpu_share - off.cpu_share
        report.figure(f"CPU, {'waiting for a name' if state == 'name' else state}",
                      f"{share(on)} / {share(off)}",
                      f"<= none + {GOALS['silence_excess']:.1%}",
                      excess <= GOALS["silence_excess"])

    return report.verdict()


if __name__ == "__main__":
    sys.exit(main())
