"""What the page plays, read through a tap on Web Audio the test installs:
the audio starts at the player's first key, the game's cues play as it is
played, a golden demo replayed sounds its pinned cues in order, and the
speaker button and M mute it, a choice the page keeps, with the game playing
on while the page keeps it."""

import os
import re
import unittest

from page_session import (BROWSER_TIMEOUT_S, FRAME_RATE_TIMER, FRAME_TIMER,  # isort: skip
                          FRAMES_PER_SECOND, PageTestCase, TickCount,
                          storage_writes_completing)
from polling import wait_for

GOLDEN = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden"))

# Every sound buffer the page starts, with its length in seconds: each of
# the game's sounds has a length of its own, which names it.
AUDIO_TAP_SCRIPT = """
(function() {
  window.audioTap = {contexts: [], started: []};
  var Context = window.AudioContext || window.webkitAudioContext;
  var Tapped = function() {
    var context = new Context();
    window.audioTap.contexts.push(context);
    return context;
  };
  Tapped.prototype = Context.prototype;
  window.AudioContext = window.webkitAudioContext = Tapped;
  var start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function() {
    window.audioTap.started.push(this.buffer ? this.buffer.length : 0);
    return start.apply(this, arguments);
  };
})();
"""
# The browser's storage slow to answer, as on a busy disk: a write's
# transaction tells the page it is complete a tenth of a second late, a
# while in which the game's clock comes due several times.
SLOW_STORAGE_SCRIPT = storage_writes_completing("setTimeout(complete, 100);")
SHOT_SAMPLES = 2425  # the shot: 110 ms at 22050 samples a second
SHOTS = 2
FIRING_FRAMES = 80
# No hum and no shots: cues of a few kinds, several in one frame at times,
# and the game's end.
CUED_DEMO = "lives_lost"
# A replay's course is the demo's at any pace: eight times as fast as
# recorded.
REPLAY_CLOCK_RATE = 8
# After its last frame, what the demo's player did after the game: up to
# two minutes of the frame-rate timer's half-second ticks.
REPLAY_TICKS_AFTER_PLAY = 2 * 60 * 2
SOUND_LINE = re.compile(r"^sound (\w+) (\d+) samples ")
CUE_LINE = re.compile(r"^frame (\d+) (\w+)$")


def pinned_sound_lengths(name):
    """The length in samples of each sound a golden demo's cue list plays,
    in its order, the hum left out, and the demo's frames."""
    lengths, cues = {}, []
    with open(os.path.join(GOLDEN, f"{name}.cues")) as file:
        for line in file:
            sound, cue = SOUND_LINE.match(line), CUE_LINE.match(line.strip())
            if sound:
                lengths[sound.group(1)] = int(sound.group(2))
            elif cue:
                cues.append(cue.group(2))
    with open(os.path.join(GOLDEN, f"{name}.summary")) as file:
        frames = int(re.search(r"^frames: (\d+)$", file.read(), re.M).group(1))
    return [lengths[cue] for cue in cues], frames


class PageSoundTest(PageTestCase):
    def visit_tapped(self):
        visit = self.visit(query="?timing", clock_rate=1)
        visit.add_script_to_every_page(AUDIO_TAP_SCRIPT)
        visit.reload()
        visit.wait_until_shown()
        return visit

    def contexts_running(self, page):
        return page.script("return audioTap.contexts.map(function(c) { return c.state; })")

    def shots_started(self, page):
        return page.script("return audioTap.started.filter(function(n) { return n === %d; })"
                           ".length" % SHOT_SAMPLES)

    def fire(self, page):
        page.key_down("space")
        page.wait_for_frames(FIRING_FRAMES, "frames of firing")
        page.key_up("space")

    def test_the_audio_starts_at_the_first_key_and_shots_are_heard(self):
        page = self.visit_tapped()
        self.assertEqual(len(self.contexts_running(page)), 1, "one audio context")
        page.confirm_name("Pip")
        wait_for(lambda: self.contexts_running(page), lambda states: states == ["running"],
                 10, "the audio to start at the first key")
        self.fire(page)
        self.assertGreaterEqual(self.shots_started(page), SHOTS)

    @staticmethod
    def wait_for_speaker(page, shown):
        """The speaker button's caption and state once they read `shown`: a
        click or a key reaches the page when the browser gets round to it,
        which a busy machine delays past the test's next look."""
        def read():
            speaker = page.element("#vr-sound")
            return (speaker.text, speaker.get_attribute("aria-pressed"))
        return wait_for(read, lambda found: found == shown, BROWSER_TIMEOUT_S,
                        f"the speaker button to read {shown}")

    def test_the_game_plays_on_once_m_has_kept_the_choice(self):
        # M runs outside the game's input, and waits for the storage: the
        # clock's wake-ups that came meanwhile must not be lost.
        page = self.visit(query="?timing", clock_rate=1)
        page.add_script_to_every_page(SLOW_STORAGE_SCRIPT)
        page.reload()
        page.wait_until_shown()
        page.confirm_name("Pip")
        page.key("m")
        self.wait_for_speaker(page, ("Sound off", "true"))
        page.wait_for_frames(FRAMES_PER_SECOND, "frames after M, with no other key pressed")

    def test_a_golden_demo_replayed_sounds_its_pinned_cues_in_order(self):
        # Each sound's length names it; two of one frame start in the
        # listener's order.
        expected, frames = pinned_sound_lengths(CUED_DEMO)
        page = self.visit(clock_rate=REPLAY_CLOCK_RATE)
        page.add_script_to_every_page(AUDIO_TAP_SCRIPT)
        page.replay_demo(os.path.join(GOLDEN, f"{CUED_DEMO}.demo"))
        page.wait_in_play(page.output, lambda text: "playback finished" in text,
                          frames + frames // (FRAMES_PER_SECOND // 2) + REPLAY_TICKS_AFTER_PLAY,
                          "the replay in the page to finish",
                          TickCount(page, FRAME_TIMER, FRAME_RATE_TIMER))
        self.assertEqual(page.script("return audioTap.started"), expected)

    def test_the_speaker_button_and_m_mute_and_the_page_keeps_the_choice(self):
        page = self.visit_tapped()
        speaker = page.element("#vr-sound")
        self.assertEqual((speaker.text, speaker.get_attribute("aria-pressed")),
                         ("Sound on", "false"))
        speaker.click()
        self.wait_for_speaker(page, ("Sound off", "true"))

        page.reload()
        page.wait_until_shown()
        page.confirm_name("Pip")
        self.assertEqual(page.element("#vr-sound").text, "Sound off", "the choice was not kept")
        self.fire(page)
        self.assertEqual(self.shots_started(page), 0, "heard while muted")
        # Muted, the browser mixes nothing: the player's first key lets
        # the audio start, and the resting device holds it back.
        wait_for(lambda: self.contexts_running(page), lambda states: states == ["suspended"],
                 BROWSER_TIMEOUT_S, "the muted game's audio to rest")

        page.key("m")
        self.wait_for_speaker(page, ("Sound on", "false"))
        self.fire(page)
        self.assertGreaterEqual(self.shots_started(page), SHOTS)


if __name__ == "__main__":
    unittest.main()
