"""A private X display per test, and child processes that die with the test."""

import ctypes
import os
import select
import signal
import subprocess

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
    """An Xvfb server on the first free display number, 1280 x 1024 x 24.

    Xvfb picks the number itself (-displayfd) so that tests running side by
    side never race for one.
    """

    START_TIMEOUT_S = 10

    def __init__(self):
        read_end, write_end = os.pipe()
        try:
            self.process = start_child(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp"],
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

    def _read_display_number(self, read_end):
        # The number and its line break may come in separate writes; closing
        # the pipe before the second would kill Xvfb with SIGPIPE.
        text = b""
        while not text.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], self.START_TIMEOUT_S)
            chunk = os.read(read_end, 32) if ready else b""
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
        stop_child(self.process)
