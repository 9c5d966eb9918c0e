"""One visit of the game's page in headless Chromium over WebDriver.

The page is served from 127.0.0.1 by a small static server of this process,
from the folder scripts/build-web.sh fills (VOIDRIFT_WEB_SITE). Every visit
gets a new, empty browser profile, so storage starts empty unless a test
reloads the same visit.

No check rests on an idle machine or on the rocks of a wall-clock seed
(README.md beside this file):
- A wait for the game to get somewhere is counted in the frames it plays,
  read from its timing log (?timing), so a busy machine that runs the page
  slower gets the same allowance in play (`PageVisit.wait_in_play`). The
  wall clock only stops a page that stands still, or a browser that never
  loads or paints what the game has already done.
- A picture that one of the game's timers would change before a busy
  machine gets round to reading it is read with the page's clock held
  (`PageVisit.clock_held`): the test's own clock stands in for the page's
  performance.now, so the game's time stands still while the browser
  paints and the test looks, and goes on from where it stood.
- A course of play whose rocks matter comes from a demo the page replays
  (`PageVisit.replay_demo`).
"""

import contextlib
import functools
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.common.exceptions import WebDriverException

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))

from polling import wait_for, wait_within  # noqa: E402
from screenshot import Screenshot  # noqa: E402

CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    # Room for the whole client area and the bar beneath it, unscaled.
    "--window-size=1024,900", "--force-device-scale-factor=1",
]
# Only stop a browser that never gets there: a loaded machine may take this
# long to load the page, or to do what a game that stands still has asked of
# it (paint a picture, read a file, close a dialog).
START_TIMEOUT_S = 60
BROWSER_TIMEOUT_S = 30
# How long the game's frames may stand still, in seconds of the wall clock,
# before a wait counted in frames takes the page for hung.
STALL_S = 30

FRAME_TIMER = "Update_craft_timer"
# Ticks every half second of the game's time from the start to the end, in
# play or not, paused or not, over and after the game.
FRAME_RATE_TIMER = "FPS_timer"
FRAMES_PER_SECOND = 64
# Three minutes of play: far more than the rocks ever take to end a game in
# which the craft thrusts across the field without a break.
GAME_OVER_FRAMES = 180 * FRAMES_PER_SECOND
# A picture the game has made shows within this many frames, however busy
# the machine: the browser paints the page's next display frame.
PICTURE_FRAMES = 4 * FRAMES_PER_SECOND

SCORE_FILE = "highscores.txt"

KEYS = {"space": Keys.SPACE, "escape": Keys.ESCAPE, "enter": Keys.ENTER, "left": Keys.LEFT,
        "right": Keys.RIGHT, "up": Keys.UP, "down": Keys.DOWN, "m": "m"}

# The test's clock in place of the page's (performance.now): it runs at
# `rate` times the real pace, and a test may hold it. Put in before the
# page's own scripts run, in every document the visit loads.
TEST_CLOCK_SCRIPT = """
(function() {
  var real = performance.now.bind(performance);
  var rate = %(rate)s, held = %(held)s, reading = 0, since = real();
  function now() { return held ? reading : reading + (real() - since) * rate; }
  Object.defineProperty(performance, 'now', {value: now, configurable: true, writable: true});
  window.voidriftTestClock = {
    hold: function() { reading = now(); since = real(); held = true; },
    release: function() { since = real(); held = false; }
  };
})();
"""


def storage_writes_completing(how):
    """A script that makes the browser's storage tell the page of each
    write's end as `how` says: a statement in which `complete()` tells it.
    The page's handler that waits for the write waits until then."""
    return """
(function() {
  var transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function(stores, mode) {
    var made = transaction.apply(this, arguments);
    if (mode === 'readwrite') {
      var handler = null;
      Object.defineProperty(made, 'oncomplete', {
        get: function() { return handler; },
        set: function(given) { handler = given; },
      });
      made.addEventListener('complete', function(event) {
        var complete = function() { if (handler) { handler.call(made, event); } };
        %s
      });
    }
    return made;
  };
})();
""" % how


# A file of the page's working directory as the browser's storage keeps it
# (the "files" store of the page's "voidrift" database), as a list of bytes,
# or null. Opened at the page's version, so that a page not yet started
# finds no database rather than an empty one.
READ_KEPT_FILE_SCRIPT = """
var name = arguments[0], done = arguments[arguments.length - 1];
var request = indexedDB.open('voidrift', 1);
request.onupgradeneeded = function() { request.transaction.abort(); };
request.onerror = function() { done(null); };
request.onsuccess = function() {
  var database = request.result;
  var read = database.transaction('files').objectStore('files').get(name);
  read.onsuccess = function() {
    database.close();
    done(read.result === undefined ? null : Array.from(new Uint8Array(read.result)));
  };
  read.onerror = function() { database.close(); done(null); };
};
"""

# Puts a file in the page's storage as the page keeps it, as a list of
# bytes; answers '' or what went wrong.
KEEP_FILE_SCRIPT = """
var name = arguments[0], bytes = arguments[1], done = arguments[arguments.length - 1];
var request = indexedDB.open('voidrift', 1);
request.onupgradeneeded = function() { request.transaction.abort(); };
request.onerror = function() { done('no storage: ' + request.error); };
request.onsuccess = function() {
  var database = request.result;
  var transaction = database.transaction('files', 'readwrite');
  transaction.objectStore('files').put(new Uint8Array(bytes), name);
  transaction.oncomplete = function() { database.close(); done(''); };
  transaction.onerror = function() { database.close(); done(String(transaction.error)); };
};
"""


# The names of every file the page's storage keeps, or [] before the page
# has made its storage.
LIST_KEPT_NAMES_SCRIPT = """
var done = arguments[arguments.length - 1];
var request = indexedDB.open('voidrift', 1);
request.onupgradeneeded = function() { request.transaction.abort(); };
request.onerror = function() { done([]); };
request.onsuccess = function() {
  var database = request.result;
  var read = database.transaction('files').objectStore('files').getAllKeys();
  read.onsuccess = function() { database.close(); done(read.result); };
  read.onerror = function() { database.close(); done([]); };
};
"""
# The name the page gives a recording: the date and time it started, and a
# suffix for another in the same second.
RECORDING_NAME = re.compile(r"^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-\d+)?\.demo$")


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def serve(folder):
    """The page's folder on http://127.0.0.1:<free port>/, never on all
    interfaces."""
    handler = functools.partial(_QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/"
    finally:
        server.shutdown()
        server.server_close()


def site_folder():
    folder = os.environ.get("VOIDRIFT_WEB_SITE")
    if not folder or not os.path.isfile(os.path.join(folder, "voidrift.html")):
        raise unittest.SkipTest("VOIDRIFT_WEB_SITE names no built page")
    return folder


def png_to_screenshot(png):
    ppm = subprocess.run(["convert", "png:-", "-depth", "8", "ppm:-"], input=png,
                         capture_output=True, check=True, timeout=20).stdout
    return Screenshot.from_ppm(ppm)


class TickCount:
    """The ticks of the named timers in the page's timing log so far, read a
    piece at a time: how far the game got, by its own clock. Counts in one
    document; PageVisit starts a new count with every page it loads."""

    _SCRIPT = """
        var log = (window.voidriftPage && voidriftPage.timingLog) || [];
        var names = arguments[1], count = 0;
        for (var i = arguments[0]; i < log.length; ++i) {
          var fields = log[i].split(' ');
          if (fields[1] === 'tick' && names.indexOf(fields[2]) >= 0) {
            ++count;
          }
        }
        return [log.length, count];"""

    def __init__(self, visit, *timers):
        self._visit = visit
        self._timers = list(timers)
        self._read = 0
        self._count = 0

    def __call__(self):
        try:
            length, added = self._visit.script(self._SCRIPT, self._read, self._timers)
        except WebDriverException:
            # The page is being replaced; the count stands where it was.
            return self._count
        self._read = max(self._read, length)
        self._count += added
        return self._count


class PageVisit:
    """A browser with the game's page (or another `page` of the folder) open
    at `query`; close() ends it. With `clock_rate` or `hold_clock`, the
    page's clock is the test's (TEST_CLOCK_SCRIPT), running at `clock_rate`
    times the real pace, or standing still from the start until released."""

    GAME_PAGE = "voidrift.html"

    def __init__(self, address, query="", page=GAME_PAGE, clock_rate=None, hold_clock=False):
        self.address = address
        self.page = page
        self.profile = tempfile.mkdtemp(prefix="voidrift-chromium-")
        self.downloads = tempfile.mkdtemp(prefix="voidrift-downloads-")
        options = webdriver.ChromeOptions()
        for flag in CHROMIUM_FLAGS:
            options.add_argument(flag)
        options.add_argument("--user-data-dir=" + self.profile)
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        options.add_experimental_option("prefs", {
            "download.default_directory": self.downloads,
            "download.prompt_for_download": False,
        })
        service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
        self.browser = webdriver.Chrome(service=service, options=options)
        self.frames = TickCount(self, FRAME_TIMER)
        if clock_rate is not None or hold_clock:
            self.add_script_to_every_page(TEST_CLOCK_SCRIPT % {
                "rate": float(clock_rate or 1), "held": "true" if hold_clock else "false"})
        self.open(query)

    def add_script_to_every_page(self, source):
        """Runs `source` in every page this visit loads from now on, before
        the page's own scripts."""
        self.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def open(self, query=""):
        self.browser.get(self.address + self.page + query)
        if self.page == self.GAME_PAGE:
            self.wait_until_started()

    def reload(self):
        self.browser.refresh()
        self.wait_until_started()

    def wait_until_started(self):
        """Waits for the page, new or reloaded, to start its game with the
        field fitted to the room the window gives it, and counts its frames
        from there."""
        wait_for(lambda: self.script("return !!(window.voidriftPage && voidriftPage.keysOn &&"
                                     " voidriftPage.fitted)"),
                 bool, START_TIMEOUT_S, "the page to start the game, its field fitted")
        self.frames = TickCount(self, FRAME_TIMER)

    def wait_until_shown(self):
        """Waits for the page to have shown its first picture and started
        what waits for it: the game's sound and the speaker button. A message
        the game shows as it starts holds them back until it is closed."""
        wait_for(lambda: self.script("return !!(window.voidriftPage && voidriftPage.shown)"),
                 bool, START_TIMEOUT_S, "the page's first picture and its sound")

    def close(self):
        with contextlib.suppress(Exception):
            self.browser.quit()
        shutil.rmtree(self.profile, ignore_errors=True)
        shutil.rmtree(self.downloads, ignore_errors=True)

    def script(self, code, *arguments):
        return self.browser.execute_script(code, *arguments)

    # The page's clock, when the visit has the test's ----------------------

    def hold_clock(self):
        """Stops the game's time where it stands. Ticks already due by then
        may still come at the page's next wake-up; none after them."""
        self.script("voidriftTestClock.hold()")

    def release_clock(self):
        """The game's time goes on from where it stood."""
        self.script("voidriftTestClock.release()")

    @contextlib.contextmanager
    def clock_held(self):
        self.hold_clock()
        try:
            yield
        finally:
            self.release_clock()

    # Waiting -------------------------------------------------------------

    def wait_in_play(self, read, accept, frames, what, progress=None):
        """wait_for, with the time allowed counted in frames the game plays
        (or in ticks of `progress`, a TickCount), not in seconds of a machine
        that may be busy; the wall clock only stops a game that stands still
        for STALL_S."""
        return wait_within(read, accept, progress or self.frames, frames, what, stall_s=STALL_S)

    def wait_for_frames(self, count, what="frame ticks"):
        """Waits for `count` more frame ticks of the game; only a game that
        stands still fails it."""
        start = self.frames()
        self.wait_in_play(self.frames, lambda played: played >= start + count,
                          count + FRAMES_PER_SECOND, what)

    def wait_until_play_starts(self):
        """Waits for the first frame tick, counted in the half-second ticks
        of the game's frame-rate timer, which ticks before play too."""
        self.wait_in_play(self.frames, lambda played: played > 0, 4, "play to start",
                          TickCount(self, FRAME_RATE_TIMER))

    # What the page shows -------------------------------------------------

    def title(self):
        return self.browser.title

    def screenshot(self):
        """The game's client area, pixel for pixel."""
        area = self.browser.find_element(By.ID, "vr-game")
        return png_to_screenshot(area.screenshot_as_png)

    def wait_for_picture(self, accept, what, frames=None):
        """Waits for a picture `accept` takes, and returns it: in play, for
        `frames` frames of the game; otherwise for the browser to paint what
        a game that stands still has done, BROWSER_TIMEOUT_S at most."""
        def read():
            shot = self.screenshot()
            return shot if accept(shot) else None

        def taken(shot):
            return shot is not None
        if frames is not None:
            return self.wait_in_play(read, taken, frames, what)
        return wait_for(read, taken, BROWSER_TIMEOUT_S, what)

    def timing_log(self):
        """The page's timing log (page opened with ?timing) as (ms, event,
        argument) triples."""
        lines = self.script("return voidriftPage.timingLog || []")
        return [(float(fields[0]), fields[1], fields[2])
                for fields in (line.split(" ") for line in lines)]

    def ticks(self, timer):
        """When the page delivered each tick of `timer`, in ms."""
        return [ms for ms, event, argument in self.timing_log()
                if event == "tick" and argument == timer]

    def due_instants(self, timer):
        """When each tick of `timer` was due on the game's clock, in us."""
        lines = self.script("return voidriftPage.timingLog || []")
        return [int(fields[3]) for fields in (line.split(" ") for line in lines)
                if fields[1] == "tick" and fields[2] == timer]

    def output(self):
        """What the game printed; empty while a new page loads."""
        try:
            return self.script("return window.voidriftOutput ? voidriftOutput.join('\\n') : ''")
        except WebDriverException:
            return ""

    def read_file(self, name):
        """A file of the page's working directory as the browser's storage
        keeps it now, as bytes, or None."""
        data = self.browser.execute_async_script(READ_KEPT_FILE_SCRIPT, name)
        return None if data is None else bytes(data)

    def kept_names(self):
        """The names of the files the page's storage keeps now, in order."""
        return self.browser.execute_async_script(LIST_KEPT_NAMES_SCRIPT)

    def recorded_demo(self):
        """The demo this visit's page recorded last under a name of its own,
        as bytes, or None. An earlier load of the same visit (the phone's
        emulation reloads it) leaves a recording of its own beside it."""
        def started(name):
            suffix = RECORDING_NAME.match(name).group(1)
            return (name[:19], int(suffix[1:]) if suffix else 1)
        names = [name for name in self.kept_names() if RECORDING_NAME.match(name)]
        return self.read_file(max(names, key=started)) if names else None

    def keep_file(self, name, data):
        """Puts `data` in the page's storage as the file `name` of its
        working directory, as an earlier page may have left it: the page
        reads it at its next start."""
        failure = self.browser.execute_async_script(KEEP_FILE_SCRIPT, name, list(data))
        if failure:
            raise AssertionError(f"could not keep {name}: {failure}")

    def kept_scores(self):
        """The score file once the game has written it at the end of a game
        and the browser has kept it, or None. The file is whole as soon as it
        is written; the handler that wrote it waits for the browser's storage
        to take it, and no timer ticks meanwhile: a tick logged after the
        game's last frame says that is over."""
        content = self.read_file(SCORE_FILE)
        if content is None or not content.endswith(b"\r\n"):
            return None
        handler_over = self.script("""
            var log = voidriftPage.timingLog || [];
            for (var i = log.length - 1; i >= 0; --i) {
              var fields = log[i].split(' ');
              if (fields[1] === 'tick') {
                if (fields[2] === arguments[0]) {
                  return false;
                }
                return true;
              }
            }
            return false;""", FRAME_TIMER)
        return content if handler_over else None

    def dialog_text(self):
        return self.script(
            "var d = document.getElementById('vr-dialog');"
            " return d.open ? document.getElementById('vr-dialog-text').textContent : null;")

    # What the player does ---------------------------------------------------

    def element(self, css):
        return self.browser.find_element(By.CSS_SELECTOR, css)

    def button(self, caption):
        for button in self.browser.find_elements(By.CSS_SELECTOR, "#vr-game button"):
            if button.is_displayed() and button.text == caption:
                return button
        raise AssertionError(f"no button \"{caption}\" shows")

    def click(self, caption):
        self.button(caption).click()

    def type_text(self, text):
        ActionChains(self.browser).send_keys(text).perform()

    def key(self, name):
        ActionChains(self.browser).send_keys(KEYS[name]).perform()

    def key_down(self, name):
        ActionChains(self.browser).key_down(KEYS[name]).perform()

    def key_up(self, name):
        ActionChains(self.browser).key_up(KEYS[name]).perform()

    def confirm_name(self, name):
        self.type_text(name)
        self.click("That's my name!")
        self.wait_until_play_starts()

    def pick_file(self, input_id, path):
        self.element("#" + input_id).send_keys(path)

    def replay_demo(self, path):
        """Hands the demo at `path` to the page as a player does, through its
        "Replay a demo..." file input, which keeps the browser's handle to it
        and starts the replay in a new page, with the timing log of this
        one, so that waits can count its frames."""
        replay = "?replay=" + urllib.parse.quote(os.path.basename(path)) + "&timing"
        query = urllib.parse.urlparse(self.browser.current_url).query
        if "timing" not in urllib.parse.parse_qs(query, keep_blank_values=True):
            self.open("?timing")
        self.pick_file("vr-demo-file", path)
        wait_for(lambda: self.browser.current_url, lambda url: url.endswith(replay),
                 START_TIMEOUT_S, "the page to keep the demo and replay it")
        self.wait_until_started()


def play_to_game_over(page):
    """Thrusts until the rocks have taken every life: the craft sweeps the
    field fast enough to meet them. Returns the score file's content once
    the game has written it and the browser has kept it."""
    page.key_down("up")
    try:
        return page.wait_in_play(page.kept_scores, lambda content: content is not None,
                                 GAME_OVER_FRAMES, "the game to end and keep highscores.txt")
    finally:
        page.key_up("up")


class PageTestCase(unittest.TestCase):
    """Serves the built page for the test class; visit() opens it."""

    @classmethod
    def setUpClass(cls):
        folder = site_folder()
        cls._server = serve(folder)
        cls.address = cls._server.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls._server.__exit__(None, None, None)

    def visit(self, query="?timing", clock_rate=1, hold_clock=False):
        """The page in a new browser, on the test's clock (PageVisit)."""
        visit = PageVisit(self.address, query, clock_rate=clock_rate, hold_clock=hold_clock)
        self.addCleanup(visit.close)
        return visit
