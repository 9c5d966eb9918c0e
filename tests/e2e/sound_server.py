"""A PulseAudio of the test's own: its settings and socket in a scratch
folder, its one output a null sink, whose monitor a test records with
`parec` to hear what the game played through a real sound server."""

import array
import os
import subprocess

from polling import wait_for
from x_display import start_child, stop_child

SERVER_TIMEOUT_S = 20
# What `parec` records: one channel of floats, at the null sink's rate.
RATE = 44100


class PulseServer:
    def __init__(self, folder):
        self.folder = folder
        self.socket = os.path.join(folder, "native")
        self.process = None
        self.start()

    @property
    def address(self):
        return f"unix:{self.socket}"

    def start(self):
        self.process = start_child(
            ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--disable-shm=yes",
             "--use-pid-file=no", "-L", f"module-native-protocol-unix socket={self.socket}",
             "-L", "module-null-sink sink_name=null"],
            env={**os.environ, "HOME": self.folder, "XDG_RUNTIME_DIR": self.folder},
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: self.listing("sinks"), bool, SERVER_TIMEOUT_S,
                 "the sound server to answer")

    def stop(self):
        if self.process is not None:
            stop_child(self.process)
            self.process = None

    def listing(self, what):
        """`pactl list what`; empty while the server does not answer yet."""
        result = subprocess.run(["pactl", "--server", self.address, "list", what],
                                capture_output=True, text=True, timeout=SERVER_TIMEOUT_S)
        return result.stdout if result.returncode == 0 else ""

    def record(self, path):
        """Starts recording what the null sink plays to `path`; returns the
        Recording, which ends with the server or by its stop."""
        return Recording(self, path)


class Recording:
    def __init__(self, server, path):
        self.path = path
        self._file = open(path, "wb")
        self.process = start_child(
            ["parec", "--server", server.address, "--device=null.monitor",
             "--format=float32le", "--channels=1", f"--rate={RATE}", "--latency-msec=10",
             "--raw"],
            stdout=self._file, stderr=subprocess.DEVNULL)

    def samples(self):
        """What has been recorded so far, as floats from -1 to 1."""
        with open(self.path, "rb") as file:
            data = file.read()
        samples = array.array("f")
        samples.frombytes(data[:len(data) // 4 * 4])
        return samples

    def stop(self):
        if self.process is not None:
            stop_child(self.process)
            self.process = None
            self._file.close()
