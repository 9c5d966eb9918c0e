"""The game on Wayland: started natively (QT_QPA_PLATFORM=wayland) under
weston's headless backend, its timers run as on X11, and it ends when the
compositor goes away.

Weston's headless backend has no input devices, so nothing here plays: the
timing log shows the timers that run before a name is confirmed.
"""

import os
import shutil
import subprocess
import tempfile
import unittest

import timing_log
from polling import wait_for
from x_display import start_child, stop_child

APPLICATION_ID = "io.github.voidrift.VoidriftII"
START_TIMEOUT_S = 10
FPS_PERIOD_NS = 500_000_000
BANNER_AFTER_NS = 2_500_000_000
# How far a busy machine may serve a tick from its time.
LATE_NS = 60_000_000
EXIT_TIMEOUT_S = 10


class WaylandTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="voidrift-wayland-")
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)
        runtime_dir = os.path.join(self.scratch, "runtime")
        os.mkdir(runtime_dir, 0o700)
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.env["XDG_RUNTIME_DIR"] = runtime_dir
        socket = "wayland-voidrift"
        self.compositor = start_child(
            ["weston", "--backend=headless-backend.so", f"--socket={socket}", "--idle-time=0"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(stop_child, self.compositor)
        wait_for(lambda: os.path.exists(os.path.join(runtime_dir, socket)), bool,
                 START_TIMEOUT_S, "weston's socket")
        self.env["WAYLAND_DISPLAY"] = socket

    def start_game(self):
        workdir = os.path.join(self.scratch, "play")
        os.mkdir(workdir)
        for name in ("ship.txt", "asteroid.txt"):
            shutil.copy(os.path.join(os.environ["VOIDRIFT_DATA_DIR"], name), workdir)
        self.log = os.path.join(self.scratch, "timing.log")
        self.output = os.path.join(self.scratch, "voidrift.log")
        # The protocol log shows the requests the game makes of the compositor.
        env = dict(self.env, QT_QPA_PLATFORM="wayland", VOIDRIFT_TICK_LOG=self.log,
                   WAYLAND_DEBUG="client")
        with open(self.output, "wb") as output:
            game = start_child([os.path.abspath(os.environ["VOIDRIFT_BINARY"])], cwd=workdir,
                               env=env, stdout=output, stderr=subprocess.STDOUT)
        self.addCleanup(stop_child, game)
        return game

    def printed(self):
        with open(self.output, "rb") as file:
            return file.read().decode(errors="replace")

    def test_timers_run_and_the_game_ends_with_the_compositor(self):
        game = self.start_game()
        events = wait_for(lambda: timing_log.read(self.log),
                          lambda events: len(timing_log.ticks(events, "FPS_timer")) >= 7,
                          START_TIMEOUT_S, "seven ticks of the frame-rate timer")
        self.assertIsNone(game.poll(), f"the game ended:\n{self.printed()}")
        # Compositors match the window with its menu entry by its app id.
        self.assertIn(f'set_app_id("{APPLICATION_ID}")', self.printed())

        # Twice a second; and the start banner's one-shot 2.5 s after start,
        # with the fifth frame-rate tick, which is due at the same instant.
        # A machine too busy to wake the game on time serves a tick late (a
        # slow start-up too), never early: the ticks lie at or after one grid
        # of half seconds, whose origin the least late of them shows, and a
        # game woken on time most of the time puts most of them on it. So the
        # banner's tick never comes after the frame-rate tick due with it.
        fps = timing_log.ticks(events, "FPS_timer")
        offsets = [tick - k * FPS_PERIOD_NS for k, tick in enumerate(fps)]
        on_grid = [offset - min(offsets) < LATE_NS for offset in offsets]
        self.assertGreaterEqual(sum(on_grid), (len(fps) + 1) // 2,
                                f"gaps: {[b - a for a, b in zip(fps, fps[1:])]}")
        banner = timing_log.ticks(events, "copyright1")
        self.assertEqual(len(banner), 1, "the banner's timer did not fire exactly once")
        self.assertLess(banner[0] - fps[BANNER_AFTER_NS // FPS_PERIOD_NS - 1], LATE_NS)

        stop_child(self.compositor)
        try:
            status = game.wait(EXIT_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            self.fail(f"the game still runs {EXIT_TIMEOUT_S} s after the compositor went")
        # Qt's Wayland plugin ends the program itself, with status 1 and a
        # message; what matters is that it neither hangs nor crashes.
        self.assertGreaterEqual(status, 0, f"the game died of signal {-status}")
        self.assertIn("Wayland connection broke", self.printed())


if __name__ == "__main__":
    unittest.main()
