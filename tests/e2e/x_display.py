"""A private X display per test, and child processes that die with the test."""

import ctypes
import os
import signal
import subprocess
import time

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # Runs in the child before exec: if the test is killed (a CTest timeout
    # sends SIGKILL, which no cleanup survives), the kernel ends the child too.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def start_child(args, **kwargs):
    """Popen that the kernel terminates if the test process dies first."""
    return subprocess.Popen(args, preexec_fn=_die_with_parent, **kwargs)


def stop_child(process, grace_s=3):
    """Terminates `process` if it still runs, killing it after `grace_s`."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace_s)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class XDisplay:
    """An Xvfb server on the first free display number, 1280 x 1024 x 24,
    bare or with a window manager (VOIDRIFT_WINDOW_MANAGER names one).

    Xvfb picks the number itself (-displayfd) so that tests running side by
    side never race for one. It never resets (-noreset): by default an X
    server starts over whenever its last client leaves, and a test's probe
    (xdotool, xprop) leaving just as the game connected left the game with
    no display ("could not connect to display"). A bare server draws no frame round a window, so
    its outer size is its client size; a window manager's frame makes them
    differ, as on a player's desktop.
    """

    # Xvfb and the window manager are waited for as long as they run: a
    # busy machine may take any time to start them, and one that hangs is
    # ended with the test (CTest's time-out).
    POLL_S = 0.05

    def __init__(self, window_manager=None):
        """`window_manager` names one to start whatever
        VOIDRIFT_WINDOW_MANAGER says."""
        self.window_manager = None
        read_end, write_end = os.pipe()
        try:
            self.process = start_child(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(write_end)
        try:
            self.name = ":" + self._read_display_number(read_end)
        except Exception:
            stop_child(self.process)
            raise
        finally:
            os.close(read_end)
        window_manager = window_manager or os.environ.get("VOIDRIFT_WINDOW_MANAGER")
        if window_manager:
            try:
                self._start_window_manager(window_manager)
            except Exception:
                self.stop()
                raise

    def _start_window_manager(self, command):
        self.window_manager = start_child([command], env=self.environment(),
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # A window manager announces itself on the root window once it runs;
        # a window mapped before that would go unframed.
        while not self._window_manager_running():
            if self.window_manager.poll() is not None:
                raise RuntimeError(f"the window manager {command} did not start")
            time.sleep(self.POLL_S)

    def _window_manager_running(self):
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                env=self.environment(), capture_output=True, text=True,
                                timeout=20)
        return "window id" in result.stdout

    def _read_display_number(self, read_end):
        # The number and its line break may come in separate writes; closing
        # the pipe before the second would kill Xvfb with SIGPIPE.
        # The pipe ends (an empty read) when Xvfb does.
        text = b""
        while not text.endswith(b"\n"):
            chunk = os.read(read_end, 32)
            if not chunk:
                raise RuntimeError("Xvfb did not start (is the xvfb package installed?)")
            text += chunk
        return text.decode().strip()

    def environment(self):
        """The environment for a program that shows its windows here."""
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def stop(self):
        if self.window_manager is not None:
            stop_child(self.window_manager)
        stop_child(self.process)
