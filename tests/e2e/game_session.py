"""One run of the real game, in its own X display and scratch directory,
played through xdotool like a player at the keyboard and mouse."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import layout
import timing_log
from polling import wait_for, wait_within
from screenshot import Screenshot
from x_display import XDisplay, start_child, stop_child

# Frames within which the rocks end a game in the smallest window the game
# allows, the craft left where it starts: over thousands of games on the
# headless driver they never took half a minute.
SMALLEST_WINDOW_GAME_OVER_FRAMES = 64 * 90

CAPTION = "Voidrift II"

FRAME_RATE_CAPTION = re.compile(r"^Voidrift II  running @ (-?\d+) FPS$")

# A loaded machine may take this long to start the game and map its window.
WINDOW_TIMEOUT_S = 45
PLAY_START_TIMEOUT_S = 5
CLICK_ATTEMPTS = 3
EXIT_TIMEOUT_S = 10


def frame_rate(caption):
    """The frame rate a caption shows, or None before the first reading."""
    match = FRAME_RATE_CAPTION.match(caption or "")
    return int(match.group(1)) if match else None


class GameSession:
    """Starts `binary` with `arguments` in a scratch working directory that
    holds the shipped outline files from `data_dir` (unless it is None), and
    any file of `files` (name to bytes) put in or replacing them, with the
    variables of `environment` added to its environment and `arguments` on
    its command line, in a display of its own (framed by `window_manager`,
    if one is named). The game keeps its timing log (timing_log.py) in
    `timing.log` there, unless the environment names another file."""

    def __init__(self, binary, data_dir, files=None, environment=None, arguments=(),
                 window_manager=None):
        self.workdir = tempfile.mkdtemp(prefix="voidrift-e2e-")
        self.display = None
        self.process = None
        try:
            for name in ("ship.txt", "asteroid.txt") if data_dir is not None else ():
                shutil.copy(os.path.join(data_dir, name), self.workdir)
            for name, content in (files or {}).items():
                with open(os.path.join(self.workdir, name), "wb") as file:
                    file.write(content)
            self.display = XDisplay(window_manager)
            self.env = self.display.environment()
            # The driver must be the real X11 one, whatever the caller's
            # environment asks for (the test script selects Qt's offscreen
            # platform for the other real-window tests).
            self.env["QT_QPA_PLATFORM"] = "xcb"
            self.env["VOIDRIFT_TICK_LOG"] = os.path.join(self.workdir, "timing.log")
            self.env.update(environment or {})
            self.timing_log = os.path.join(self.workdir, self.env["VOIDRIFT_TICK_LOG"])
            self.frames = timing_log.TickCounter(self.timing_log, timing_log.FRAME_TIMER)
            self._log = open(os.path.join(self.workdir, "voidrift.log"), "wb")
            self.launched_ns = time.monotonic_ns()
            self.process = start_child([os.path.abspath(binary), *arguments], cwd=self.workdir,
                                       env=self.env,
                                       stdout=self._log, stderr=subprocess.STDOUT)
        except Exception:
            self.close()
            raise
        self._window = None

    def close(self):
        if self.process is not None:
            stop_child(self.process)
            self._log.close()
        if self.display is not None:
            self.display.stop()
        shutil.rmtree(self.workdir, ignore_errors=True)

    def output(self):
        """What the game printed, for failure messages."""
        with open(os.path.join(self.workdir, "voidrift.log"), "rb") as file:
            return file.read().decode(errors="replace")

    # Windows ------------------------------------------------------------

    def _xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env,
                                capture_output=True, text=True, timeout=20)
        if check and result.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(map(str, args))}: {result.stderr.strip()}")
        return result.stdout.strip()

    def _visible_windows(self):
        """The game's shown top-level windows, main window and dialogs alike
        (a message box carries the game's title too)."""
        found = self._xdotool("search", "--onlyvisible", "--name", f"^{CAPTION}", check=False)
        return [int(line) for line in found.split()]

    def _is_dialog(self, window_id):
        result = subprocess.run(["xprop", "-id", str(window_id), "WM_TRANSIENT_FOR"],
                                env=self.env, capture_output=True, text=True, timeout=20)
        return "window id" in result.stdout

    def window(self):
        """The game's main window, waited for after the launch."""
        if self._window is None:
            def main_windows():
                self._check_running()
                return [w for w in self._visible_windows() if not self._is_dialog(w)]
            try:
                self._window = wait_for(main_windows, lambda found: len(found) == 1,
                                        WINDOW_TIMEOUT_S, "the game window to show")[0]
            except AssertionError as error:
                tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env,
                                      capture_output=True, text=True, timeout=20).stdout
                raise AssertionError(f"{error} on {self.display.name}; the game printed:\n"
                                     f"{self.output()}\nthe display's windows:\n{tree}") from None
        return self._window

    def dialogs(self):
        self._check_running()
        return [w for w in self._visible_windows() if self._is_dialog(w)]

    def wait_for_dialog(self, timeout_s=WINDOW_TIMEOUT_S):
        """The one message box the game shows, waited for."""
        return wait_for(self.dialogs, lambda found: len(found) == 1, timeout_s,
                        "a message box")[0]

    def close_dialog(self, dialog):
        """Closes a message box with Enter, as a player takes its OK; the
        game may end with it."""
        self.focus(dialog)
        self.key("Return")
        wait_for(self._visible_windows, lambda found: dialog not in found, WINDOW_TIMEOUT_S,
                 "the message box to close")

    def title(self, window_id):
        return self._xdotool("getwindowname", window_id, check=False)

    def caption(self):
        return self._xdotool("getwindowname", self.window(), check=False)

    def window_size(self):
        shape = self._xdotool("getwindowgeometry", "--shell", self.window())
        values = dict(line.split("=", 1) for line in shape.splitlines())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def outer_size(self):
        """The window's size with the window manager's frame, which the game
        centres its frames on and starts the craft in the middle of."""
        width, height = self.window_size()
        result = subprocess.run(["xprop", "-id", str(self.window()), "_NET_FRAME_EXTENTS"],
                                env=self.env, capture_output=True, text=True, timeout=20)
        extents = re.findall(r"\d+", result.stdout.partition("=")[2])
        if len(extents) != 4:
            return width, height
        left, right, top, bottom = map(int, extents)
        return width + left + right, height + top + bottom

    def screenshot(self, window_id=None):
        """The window's picture, retried while X cannot read it yet."""
        target = window_id or self.window()
        return wait_for(lambda: Screenshot.of_window(target, self.env),
                        lambda shot: shot is not None, WINDOW_TIMEOUT_S,
                        f"a screenshot of window {target}")

    def wait_for_caption(self, accept, what, timeout_s=5):
        return wait_for(self.caption, accept, timeout_s, what)

    def wait_for_picture(self, accept, what, timeout_s=5):
        return wait_for(self.screenshot, accept, timeout_s, what, interval_s=0)

    def wait_in_play(self, read, accept, frames, what):
        """wait_for, with the time allowed counted in frames the game plays
        (64 a second), not in seconds of a machine that may be busy."""
        return wait_within(read, accept, self.frames, frames, what)

    # Input --------------------------------------------------------------

    def focus(self, window_id=None):
        self._xdotool("windowfocus", "--sync", window_id or self.window())

    def type_text(self, text):
        self.focus()
        self._xdotool("type", "--delay", 30, text)

    def key(self, name):
        self._xdotool("key", name)

    def key_down(self, name):
        self.focus()
        self._xdotool("keydown", name)

    def key_up(self, name):
        self._xdotool("keyup", name)

    def click(self, pixel_rect):
        """A left click in the middle of a rectangle of the main window.

        The pointer then moves off to the window's corner, as a player's hand
        leaves the mouse: left over a button, it would light the button up
        when a menu opens there again and change the picture."""
        x, y = layout.centre_of(pixel_rect)
        window = self.window()
        self._xdotool("mousemove", "--window", window, x, y, "click", 1)
        # The click may have closed the window ("Exit").
        self._xdotool("mousemove", "--window", window, 0, 0, check=False)

    def destroy_window(self):
        """Destroys the main window from another client, as xdotool's
        windowclose does (windowkill would end the program's X connection
        instead)."""
        self._xdotool("windowclose", self.window())

    def resize(self, width, height):
        self.ask_for_size(width, height)
        wait_for(self.window_size, lambda size: size == (width, height), WINDOW_TIMEOUT_S,
                 f"the window to become {width} x {height}")

    def ask_for_size(self, width, height):
        """Asks for a size from another client, as a window manager or a
        script does, whether or not the game's window then takes it."""
        self._xdotool("windowsize", self.window(), width, height)

    def form_sizes(self):
        """Every size the form has taken, from its timing log (timing_log.py)."""
        return timing_log.form_sizes(self.timing_log)

    # Play ---------------------------------------------------------------

    def confirm_name(self, name):
        """Types the player's name over the selected "placeholder" and clicks
        "That's my name!"."""
        self.type_text(name)
        # On a busy machine the X server may drop a click that comes while
        # it still places the pointer; a player then clicks again.
        for _ in range(CLICK_ATTEMPTS):
            self.click(layout.name_button(self.outer_size()))
            try:
                wait_for(self.frames, lambda played: played > 0, PLAY_START_TIMEOUT_S,
                         "the first frame of play")
                break
            except AssertionError:
                self._check_running()
        self.wait_for_caption(lambda caption: (frame_rate(caption) or 0) > 0,
                              "the frame rate to rise once play has begun", PLAY_START_TIMEOUT_S)

    def play_to_a_failed_save(self):
        """Plays to game over in the smallest window with a folder where
        highscores.txt goes, and returns the box that says the score could
        not be saved, still open."""
        os.mkdir(os.path.join(self.workdir, "highscores.txt"))
        self.confirm_name("Ada")
        self.resize(*layout.SMALLEST_CLIENT_SIZE)
        return self.wait_in_play(self.dialogs, lambda found: len(found) == 1,
                                 SMALLEST_WINDOW_GAME_OVER_FRAMES,
                                 "the box saying the score was not saved")[0]

    def high_scores(self):
        """The bytes of highscores.txt, or None while there is none."""
        try:
            with open(os.path.join(self.workdir, "highscores.txt"), "rb") as file:
                return file.read()
        except FileNotFoundError:
            return None

    def exit_status(self, timeout_s=EXIT_TIMEOUT_S):
        try:
            return self.process.wait(timeout_s)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the game still runs {timeout_s} s later") from None

    def _check_running(self):
        if self.process.poll() is not None:
            raise AssertionError(
                f"the game ended with status {self.process.returncode}:\n{self.output()}")


class GameTestCase(unittest.TestCase):
    """A test that plays one game; the game and its display end with it,
    whether it passes or fails."""

    def start_game(self, files=None, environment=None, arguments=(), window_manager=None):
        session = GameSession(os.environ["VOIDRIFT_BINARY"], os.environ["VOIDRIFT_DATA_DIR"],
                              files, environment, arguments, window_manager)
        self.addCleanup(session.close)
        return session

    def installed_tree(self):
        """The program in a tree laid out as an install lays it out, so that
        it finds the shapes shipped beside it; returns the program's path."""
        tree = tempfile.mkdtemp(prefix="voidrift-tree-")
        self.addCleanup(shutil.rmtree, tree, ignore_errors=True)
        os.makedirs(os.path.join(tree, "bin"))
        shutil.copytree(os.environ["VOIDRIFT_DATA_DIR"], os.path.join(tree, "share", "voidrift"))
        return shutil.copy(os.environ["VOIDRIFT_BINARY"], os.path.join(tree, "bin"))

    @staticmethod
    def wait(seconds):
        """Lets the game run for a while when the test needs time to pass in
        it, not to wait for something to appear."""
        time.sleep(seconds)
