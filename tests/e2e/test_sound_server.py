"""What the game plays through a real sound server: a PulseAudio of the
test's own, whose null sink's monitor the test records. A sound that stops
early fades out instead of ending in a click; closing the menu plays
nothing the menu cut off when it opened; and sound comes back by itself
when the server ends and starts again, without a word past the one that
said it was lost."""

import os
import shutil
import tempfile
import time
import unittest

import timing_log
from game_session import GameTestCase
from polling import wait_for
from sound_server import RATE, SERVER_TIMEOUT_S, PulseServer

# Louder than this is heard.
HEARD = 0.02
# Quieter than this is silence: the null sink's is exactly 0.
SILENT = 1e-4
# A sound that ends with its last sample this loud or louder, next to
# silence, ends in a click. The hum is noise up to 0.18 of full scale; a
# fade over a mix period ends a thousand times quieter.
CLICK = 0.005
# A sound ends where this much silence follows it.
ENDED_S = 0.1
# How long the menu stays open once its fades have been heard: enough for
# the game to pause its device (after a quarter second of silence).
MENU_SILENCE_S = 1.0
# How long what closing the menu plays is listened to.
AFTER_MENU_S = 0.5


def heard_lately(samples, seconds=0.1):
    return max((abs(value) for value in samples[-int(seconds * RATE):]), default=0.0) > HEARD


def silent_for(samples):
    """How long the recording has been silent, in seconds."""
    quiet = 0
    for value in reversed(samples):
        if abs(value) > SILENT:
            break
        quiet += 1
    return quiet / RATE


def hard_ends(samples):
    """Where a sound ends at once: its last sample loud next to silence
    that lasts ENDED_S. Each as (second, last sample)."""
    ends, quiet, need = [], 0, int(ENDED_S * RATE)
    for i in range(len(samples) - 1, -1, -1):
        if abs(samples[i]) <= SILENT:
            quiet += 1
            continue
        if quiet >= need and abs(samples[i]) >= CLICK:
            ends.append((round(i / RATE, 3), round(samples[i], 4)))
        quiet = 0
    return ends


class SoundServerTest(GameTestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="voidrift-pulse-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.server = PulseServer(self.folder)
        self.addCleanup(self.server.stop)
        self.recordings = 0

    def record(self):
        self.recordings += 1
        recording = self.server.record(os.path.join(self.folder, f"{self.recordings}.raw"))
        self.addCleanup(recording.stop)
        return recording

    def play(self):
        game = self.start_game(environment={"PULSE_SERVER": self.server.address,
                                            "XDG_CONFIG_HOME": self.folder})
        game.confirm_name("Ada")
        return game

    # The waits read the recording's last stretch, and report its length.
    def wait_until_heard(self, recording, what):
        wait_for(lambda: heard_lately(recording.samples()), bool, SERVER_TIMEOUT_S, what)

    def wait_for_silence(self, recording, seconds, what):
        wait_for(lambda: silent_for(recording.samples()), lambda quiet: quiet >= seconds,
                 SERVER_TIMEOUT_S, f"{what} (seconds of silence at the end)")

    def test_the_hum_fades_out_and_closing_the_menu_plays_nothing_it_cut_off(self):
        recording = self.record()
        game = self.play()
        game.key_down("Up")
        self.wait_until_heard(recording, "the hum")
        game.key_up("Up")
        self.wait_for_silence(recording, ENDED_S, "the hum to end with Up let go")
        # Thrust, open the menu, let go of Up in it, and close it.
        game.key_down("Up")
        self.wait_until_heard(recording, "the hum again")
        game.key("Escape")
        game.key_up("Up")
        self.wait_for_silence(recording, MENU_SILENCE_S, "the menu's silence")
        game.key("Escape")
        closed_at, closed_ns = len(recording.samples()), time.monotonic_ns()
        wait_for(lambda: len(recording.samples()) - closed_at,
                 lambda more: more > AFTER_MENU_S * RATE, SERVER_TIMEOUT_S,
                 "the recording to go on after the menu (samples)")
        samples = recording.samples()
        # The craft drifts on, and may meet a rock: what is heard is only
        # listened to up to the first cue the game plays after the menu. The
        # recording runs behind the clock, so that cue sounds later still.
        cues = [event.ns for event in timing_log.read(game.timing_log)
                if event.kind == "sound" and event.ns > closed_ns]
        until = len(samples) if not cues else closed_at + (cues[0] - closed_ns) * RATE // 10**9
        after_menu = max(abs(value) for value in samples[closed_at - int(0.1 * RATE):until])
        self.assertLess(after_menu, HEARD, "sound with no key held once the menu closed")
        self.assertEqual(hard_ends(samples), [], "sounds that end in a click")

    def test_sound_comes_back_when_the_server_starts_again(self):
        recording = self.record()
        game = self.play()
        game.key_down("space")
        self.wait_until_heard(recording, "the shots")
        recording.stop()
        self.server.stop()
        wait_for(game.output, lambda text: "the sound device was lost" in text,
                 SERVER_TIMEOUT_S, "the game to say the sound device was lost")
        self.server.start()
        self.wait_until_heard(self.record(), "the shots once the server is back")
        game.key_up("space")
        lines = game.output().splitlines()
        self.assertEqual(sum("Sound is off" in line for line in lines), 1, game.output())
        self.assertFalse([line for line in lines if "AL lib" in line], game.output())


if __name__ == "__main__":
    unittest.main()
