"""The page's part of cue_latency.py: a golden demo replayed in headless
Chromium, each sound the page starts read through a tap on Web Audio."""

import os
import sys

import measure

sys.path.insert(0, os.path.join(measure.ROOT, "tests", "web"))

import page_session  # noqa: E402
from page_session import FRAME_TIMER, PageVisit, serve  # noqa: E402
from polling import wait_for  # noqa: E402

DEMO = os.path.join(measure.ROOT, "tests", "golden", "lives_lost.demo")
REPLAY_TIMEOUT_S = 120
# Each sound the page starts: when the call came (the page's clock, as its
# timing log has it), how far ahead of the context's time it was asked to
# start, and the context's own latency to the output, in seconds; and,
# where the context was at rest (the game pauses the device out of play
# once nothing sounds, and resumes it as play begins or for a cue), when it
# ran again.
LATENCY_TAP_SCRIPT = """
(function() {
  window.latencyTap = [];
  var waiting = [];
  var start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function(when) {
    var context = this.context;
    var sound = {
      at: performance.now(),
      length: this.buffer ? this.buffer.length : 0,
      ahead: Math.max(0, (when || 0) - context.currentTime),
      output: (context.baseLatency || 0) + (context.outputLatency || 0),
      resumedAt: null
    };
    window.latencyTap.push(sound);
    if (context.state !== 'running') {
      waiting.push(sound);
    }
    if (!context.latencyTapped) {
      context.latencyTapped = true;
      context.addEventListener('statechange', function() {
        if (context.state === 'running') {
          var now = performance.now();
          waiting.forEach(function(s) { s.resumedAt = now; });
          waiting = [];
        }
      });
    }
    return start.apply(this, arguments);
  };
})();
"""
# The engine's hum, a loop: not a cue that a frame starts.
HUM_SAMPLES = 11025


def latencies(site):
    """The latency of each sound the replay starts, in ms."""
    # The player has pressed a key by then, in the game; a replay has no
    # key to press, and the browser would hold its audio back.
    page_session.CHROMIUM_FLAGS.append("--autoplay-policy=no-user-gesture-required")
    with serve(os.path.abspath(site)) as address:
        visit = PageVisit(address, "?timing", clock_rate=1)
        try:
            visit.add_script_to_every_page(LATENCY_TAP_SCRIPT)
            visit.replay_demo(DEMO)
            wait_for(visit.output, lambda text: "playback finished" in text, REPLAY_TIMEOUT_S,
                     "the replay in the page to finish")
            started = visit.script("return latencyTap")
            frames = visit.ticks(FRAME_TIMER)
        finally:
            visit.close()
    found = []
    for sound in started:
        if sound["length"] == HUM_SAMPLES:
            continue
        frame_ms = max((at for at in frames if at <= sound["at"]), default=None)
        if frame_ms is None:
            raise RuntimeError("a sound started before the first frame")
        runs_ms = sound["at"] if sound["resumedAt"] is None else sound["resumedAt"]
        found.append(runs_ms - frame_ms + (sound["ahead"] + sound["output"]) * 1000)
    if not found:
        raise RuntimeError("the replay in the page started no sound")
    return found
