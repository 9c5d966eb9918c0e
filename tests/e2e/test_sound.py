"""What the player hears, read from OpenAL Soft's wave file writer, which
takes the device's place when its configuration names it: a golden demo
replayed on screen sounds each of its pinned cues at its frame's time, and
M, --mute and the kept choice silence the game as the player asks. And
what a sound server's mixer shows of the game: a PulseAudio of the test's
own, with a null sink, lists it by its name."""

import array
import os
import re
import struct
import tempfile
import shutil
import unittest

import timing_log
from game_session import GameTestCase
from polling import wait_for
from sound_server import SERVER_TIMEOUT_S, PulseServer

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden")
REPLAY_TIMEOUT_S = 60
# A cue's sound is looked for this long either side of its frame's time.
# How soon it starts (within 30 ms) is a speed goal, measured on a quiet
# machine by bench/measure/cue_latency.py; here, on a machine that may be
# busy, each cue must sound at its own frame, apart from the cues before it:
# only one that follows SILENCE_S of silence is checked.
SPREAD_S = 0.075
SILENCE_S = 0.2
# Louder than this is heard; a muted game stays far below it.
HEARD = 0.02
FIRING_S = 1.5
CUE_LINE = re.compile(r"^frame (\d+) (\w+)$")
# What a mixer shows of the game: its client and its stream.
GAME_IN_THE_MIXER = ('application.name = "Voidrift II"',
                     'application.icon_name = "io.github.voidrift.VoidriftII"')


def wave_chunks(data, path):
    """A WAV file's format chunk, and where its samples start in `data`, the
    file's bytes, and where they end."""
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise AssertionError(f"{path} is no WAV file")
    position, fmt = 12, None
    while position + 8 <= len(data):
        chunk, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        if chunk == b"fmt ":
            fmt = data[position + 8:position + 8 + size]
        elif chunk == b"data":
            return fmt, position + 8, min(len(data), position + 8 + size)
        position += 8 + size + (size & 1)
    raise AssertionError(f"{path} holds no samples")


def read_wave(path):
    """The first channel of a WAV file, as floats from -1 to 1, and its rate."""
    with open(path, "rb") as file:
        data = file.read()
    fmt, start, end = wave_chunks(data, path)
    body = data[start:end]
    tag, channels, rate, _, align, bits = struct.unpack("<HHIIHH", fmt[:16])
    if tag == 0xFFFE:  # the extensible format names its sample format in its GUID
        tag = struct.unpack("<H", fmt[24:26])[0]
    body = body[:len(body) // align * align]
    if tag == 3 and bits == 32:
        samples = array.array("f")
        samples.frombytes(body)
        scale = 1.0
    elif tag == 1 and bits == 16:
        samples = array.array("h")
        samples.frombytes(body)
        scale = 1 / 32768
    else:
        raise AssertionError(f"{path}: a WAV format the test does not read ({tag}, {bits} bits)")
    return [value * scale for value in samples[::channels]], rate


def loudest(samples, rate, start_s, end_s):
    first, last = max(0, int(start_s * rate)), min(len(samples), int(end_s * rate))
    return max((abs(value) for value in samples[first:last]), default=0.0)


def pinned_cues(name):
    """(frame, cue) for each sound a golden demo's cue list plays, the hum
    left out."""
    cues = []
    with open(os.path.join(GOLDEN, f"{name}.cues")) as file:
        for line in file:
            match = CUE_LINE.match(line.strip())
            if match:
                cues.append((int(match.group(1)), match.group(2)))
    return cues


class SoundTest(GameTestCase):
    def wave_environment(self, wave_path, config_home):
        """The game's sound to `wave_path`, its settings in `config_home`."""
        config = os.path.join(os.path.dirname(wave_path), "alsoft.conf")
        with open(config, "w") as file:
            file.write(f"[general]\ndrivers = wave\n[wave]\nfile = {wave_path}\n")
        return {"ALSOFT_CONF": config, "XDG_CONFIG_HOME": config_home}

    def scratch(self):
        folder = tempfile.mkdtemp(prefix="voidrift-sound-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        return folder

    def test_a_golden_demo_sounds_its_cues_at_their_frames(self):
        # No hum and no shots: its cues stand apart enough to be told one
        # from the next.
        scratch = self.scratch()
        wave = os.path.join(scratch, "mix.wav")
        game = self.start_game(
            environment=self.wave_environment(wave, scratch),
            arguments=["--replay", os.path.join(GOLDEN, "lives_lost.demo")])
        wait_for(game.output, lambda text: "playback finished" in text, REPLAY_TIMEOUT_S,
                 "the replay to finish")
        game.focus()
        game.key("Escape")
        self.assertEqual(game.exit_status(), 0, game.output())

        samples, rate = read_wave(wave)
        events = timing_log.read(game.timing_log)
        frames = timing_log.ticks(events, timing_log.FRAME_TIMER)
        # Esc opens or closes the menu, and the menu fades out whatever
        # sounds as it opens: a cue the player's Esc follows at once is gone
        # before it can be heard.
        escapes_ns = timing_log.key_times(events, "keydown", "27")
        cues = pinned_cues("lives_lost")
        self.assertTrue(cues, "the demo's cue list is empty")
        # The file starts when the device does, a moment before the window:
        # the first cue, on silence, ties the file's time to the frames'.
        first_frame = cues[0][0]
        onset = next(i for i, value in enumerate(samples) if abs(value) > HEARD) / rate
        offset_s = onset - frames[first_frame - 1] / 1e9
        self.assertLess(loudest(samples, rate, 0, onset - 0.01), HEARD / 4,
                        "sound before the first cue")
        checked = 0
        for frame, cue in cues:
            if any(0 <= escape - frames[frame - 1] < SPREAD_S * 1e9 for escape in escapes_ns):
                continue
            at_s = frames[frame - 1] / 1e9 + offset_s
            # Only a cue that follows silence can be heard starting.
            if loudest(samples, rate, at_s - SILENCE_S, at_s - SPREAD_S) > HEARD / 4:
                continue
            with self.subTest(frame=frame, cue=cue):
                self.assertGreater(loudest(samples, rate, at_s - SPREAD_S, at_s + SPREAD_S),
                                   HEARD, f"{cue} of frame {frame} not heard at {at_s:.3f} s")
                checked += 1
        self.assertGreaterEqual(checked, 3, "too few cues on silence to check")

    def test_a_sound_servers_mixer_lists_the_game_by_its_name(self):
        server = PulseServer(self.scratch())
        self.addCleanup(server.stop)
        game = self.start_game(environment={"PULSE_SERVER": server.address,
                                            "XDG_CONFIG_HOME": self.scratch()})
        game.window()
        for what in ("clients", "sink-inputs"):
            with self.subTest(what):
                wait_for(lambda: server.listing(what),
                         lambda text: all(shown in text for shown in GAME_IN_THE_MIXER),
                         SERVER_TIMEOUT_S, f"the game among the server's {what}")

    def test_m_and_mute_silence_the_game_and_the_choice_is_kept(self):
        cases = [
            # (what, kept before, arguments, name typed, M in play, heard, kept after)
            ("an M in the name types", None, [], "Mia", False, True, None),
            ("M in play mutes, and is kept", None, [], "Ada", True, False, "muted\n"),
            ("the kept choice mutes the next start", "muted\n", [], "Ada", False, False,
             "muted\n"),
            ("M unmutes a kept mute", "muted\n", [], "Ada", True, True, "sound on\n"),
            ("--mute starts muted, and keeps nothing", None, ["--mute"], "Ada", False, False,
             None),
        ]
        for what, kept_before, arguments, name, press_m, heard, kept_after in cases:
            with self.subTest(what):
                scratch = self.scratch()
                wave = os.path.join(scratch, "mix.wav")
                choice = os.path.join(scratch, "voidrift", "sound")
                if kept_before is not None:
                    os.makedirs(os.path.dirname(choice))
                    with open(choice, "w") as file:
                        file.write(kept_before)
                game = self.start_game(environment=self.wave_environment(wave, scratch),
                                       arguments=arguments)
                game.confirm_name(name)
                if press_m:
                    game.key("m")
                game.key_down("space")
                self.wait(FIRING_S)
                game.key_up("space")
                game.process.terminate()
                game.exit_status()

                samples, rate = read_wave(wave)
                peak = loudest(samples, rate, 0, len(samples) / rate)
                self.assertEqual(peak > HEARD, heard, f"loudest sample {peak:.4f}")
                if kept_after is None:
                    self.assertFalse(os.path.exists(choice), "a choice kept")
                else:
                    with open(choice) as file:
                        self.assertEqual(file.read(), kept_after)
                game.close()


if __name__ == "__main__":
    unittest.main()
