"""One visit of the game's page in headless Chromium over WebDriver.

The page is served from 127.0.0.1 by a small static server of this process,
from the folder scripts/build-web.sh fills (VOIDRIFT_WEB_SITE). Every visit
gets a new, empty browser profile, so storage starts empty unless a test
reloads the same visit. Nothing waits a fixed time: every check polls the
page's own progress (its timing log, its pictures) with a time-out.
"""

import contextlib
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.common.exceptions import WebDriverException

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))

from polling import wait_for  # noqa: E402
from screenshot import Screenshot  # noqa: E402

CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    # Room for the whole client area and the bar beneath it, unscaled.
    "--window-size=1024,900", "--force-device-scale-factor=1",
]
START_TIMEOUT_S = 30
GAME_OVER_TIMEOUT_S = 180
PICTURE_TIMEOUT_S = 10

KEYS = {"space": Keys.SPACE, "escape": Keys.ESCAPE, "enter": Keys.ENTER, "left": Keys.LEFT,
        "right": Keys.RIGHT, "up": Keys.UP, "down": Keys.DOWN}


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


class PageVisit:
    """A browser with the game's page (or another `page` of the folder) open
    at `query`; close() ends it."""

    GAME_PAGE = "voidrift.html"

    def __init__(self, address, query="", page=GAME_PAGE):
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
        self.open(query)

    def open(self, query=""):
        self.browser.get(self.address + self.page + query)
        if self.page == self.GAME_PAGE:
            self.wait_until_started()

    def reload(self):
        self.browser.refresh()
        self.wait_until_started()

    def wait_until_started(self):
        wait_for(lambda: self.script("return !!(window.voidriftPage && voidriftPage.keysOn)"),
                 bool, START_TIMEOUT_S, "the page to start the game")

    def close(self):
        with contextlib.suppress(Exception):
            self.browser.quit()
        shutil.rmtree(self.profile, ignore_errors=True)
        shutil.rmtree(self.downloads, ignore_errors=True)

    def script(self, code, *arguments):
        return self.browser.execute_script(code, *arguments)

    # What the page shows -------------------------------------------------

    def title(self):
        return self.browser.title

    def screenshot(self):
        """The game's client area, pixel for pixel."""
        area = self.browser.find_element(By.ID, "vr-game")
        return png_to_screenshot(area.screenshot_as_png)

    def wait_for_picture(self, accept, what, timeout_s=PICTURE_TIMEOUT_S):
        def read():
            shot = self.screenshot()
            return shot if accept(shot) else None
        return wait_for(read, lambda shot: shot is not None, timeout_s, what)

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

    def wait_for_frames(self, count, what="frame ticks"):
        """Waits for `count` more frame ticks of the game."""
        start = len(self.ticks("Update_craft_timer"))
        wait_for(lambda: len(self.ticks("Update_craft_timer")) - start, lambda n: n >= count,
                 max(10, count / 16), what)

    def output(self):
        """What the game printed; empty while a new page loads."""
        try:
            return self.script("return window.voidriftOutput ? voidriftOutput.join('\\n') : ''")
        except WebDriverException:
            return ""

    def read_file(self, name):
        """A file of the page's working directory as bytes, or None."""
        data = self.script(
            "try { return Array.from(FS.readFile('/play/' + arguments[0])); }"
            " catch (error) { return null; }", name)
        return None if data is None else bytes(data)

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
        self.wait_for_frames(1, "play to start")

    def pick_file(self, input_id, path):
        self.element("#" + input_id).send_keys(path)


def play_to_game_over(page):
    """Thrusts until the rocks have taken every life: the craft sweeps the
    field fast enough to meet them within seconds. Returns the score file's
    content once the game has written it."""
    page.key_down("up")
    try:
        return wait_for(lambda: page.read_file("highscores.txt"),
                        lambda content: content is not None and content.endswith(b"\r\n"),
                        GAME_OVER_TIMEOUT_S, "the game to end and highscores.txt")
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

    def visit(self, query="?timing"):
        visit = PageVisit(self.address, query)
        self.addCleanup(visit.close)
        return visit
