"""The page's own faults, one row each: what a player met in the page that
the desktop does not do to them, played as the player met it."""

import glob
import os
import socket
import subprocess
import sys
import tempfile
import unittest

# page_session puts the desktop's player's-eye helpers (tests/e2e) in reach.
from page_session import (BROWSER_TIMEOUT_S, FRAMES_PER_SECOND,  # isort: skip
                          PICTURE_FRAMES, PageTestCase, play_to_game_over, site_folder)
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
import picture
from polling import wait_for
from test_cross_replay import native_replay

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVE_PAGE = os.path.join(ROOT, "scripts", "serve-page.py")
# The game's buttons in the options menu, in the order Tab reaches them.
OPTIONS_BUTTONS = ["Settings", "Help", "Return to Game", "Exit"]
# A thrust, a turn and shots: something for a demo to hold.
PLAYED_FRAMES = 2 * FRAMES_PER_SECOND
# What a page that asks before it is left answers a leave (beforeunload).
ASKS_BEFORE_LEAVING = """
    var leaving = new Event('beforeunload', {cancelable: true});
    window.dispatchEvent(leaving);
    return leaving.defaultPrevented;"""


def focused(page):
    """The caption of the element with the focus, and whether it lies in
    the game's field."""
    return page.script("var element = document.activeElement;"
                       " return [element.textContent, !!element.closest('#vr-game'),"
                       "         element.tagName];")


def press(page, *keys):
    chain = ActionChains(page.browser)
    for key in keys:
        chain.send_keys(key)
    chain.perform()


def downloaded(page, known):
    """The path of a file the visit downloaded that is not in `known`, once
    the browser has finished writing it."""
    def new_file():
        done = [path for path in glob.glob(os.path.join(page.downloads, "*"))
                if not path.endswith(".crdownload") and path not in known]
        return done[0] if done else None
    return wait_for(new_file, lambda path: path is not None, BROWSER_TIMEOUT_S, "a download")


def listening_addresses(port):
    """The local addresses of the sockets listening on `port` (IPv4)."""
    with open("/proc/net/tcp") as table:
        rows = [line.split() for line in table.readlines()[1:]]
    addresses = []
    for row in rows:
        address, state = row[1], row[3]
        host, _, port_hex = address.partition(":")
        if state == "0A" and int(port_hex, 16) == port:
            addresses.append(socket.inet_ntoa(bytes.fromhex(host)[::-1]))
    return addresses


class PageFaultsTest(PageTestCase):
    def tab_starts_a_game_and_reaches_the_menus_buttons(self):
        page = self.visit()
        page.type_text("Ada")
        press(page, Keys.TAB)
        self.assertEqual(focused(page), ["That's my name!", True, "BUTTON"])
        press(page, Keys.SPACE)
        page.wait_until_play_starts()
        page.key("escape")
        page.wait_for_picture(picture.options_menu_shown, "the options menu", PICTURE_FRAMES)
        reached = []
        for _ in OPTIONS_BUTTONS:
            press(page, Keys.TAB)
            reached.append(focused(page))
        self.assertEqual(reached, [[caption, True, "BUTTON"] for caption in OPTIONS_BUTTONS])
        # Esc closes the menu wherever the focus is, and the focus leaves
        # the hidden buttons; Esc again, and Tab starts from the first.
        press(page, Keys.ESCAPE, Keys.ESCAPE, Keys.TAB)
        self.assertEqual(focused(page), ["Settings", True, "BUTTON"])
        press(page, Keys.ENTER)
        wait_for(lambda: page.button("Return to Main Menu").is_displayed(), bool,
                 BROWSER_TIMEOUT_S, "the settings")
        # The settings' slider takes no focus.
        reached = []
        for _ in range(len(OPTIONS_BUTTONS) + 2):
            press(page, Keys.TAB)
            reached.append(focused(page)[2])
        self.assertNotIn("INPUT", reached)

    def a_demo_downloaded_mid_game_replays_natively(self):
        replay = native_replay()
        page = self.visit("?record&timing")
        page.confirm_name("Ada")
        demos = []
        for keys in (["up", "left"], ["space", "right"]):
            for key in keys:
                page.key_down(key)
            page.wait_for_frames(PLAYED_FRAMES)
            for key in keys:
                page.key_up(key)
            page.element("#vr-demo").click()
            demos.append(downloaded(page, demos))
        for path in demos:
            with self.subTest(demo=os.path.basename(path)):
                result = subprocess.run([replay, path], capture_output=True, text=True,
                                        timeout=120)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertIn("replayed exactly", result.stdout)
        # Recording went on after the first: the second holds more.
        self.assertLess(os.path.getsize(demos[0]), os.path.getsize(demos[1]))

    def a_busy_port_gets_one_line(self):
        site = site_folder()
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            port = taken.getsockname()[1]
            result = subprocess.run([sys.executable, SERVE_PAGE, str(port), site],
                                    capture_output=True, text=True, timeout=20)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, "")
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        self.assertIn(f"127.0.0.1:{port}", result.stderr)
        self.assertIn("--port", result.stderr)
        # On a free port, it serves on this machine only.
        server = subprocess.Popen([sys.executable, SERVE_PAGE, str(port), site],
                                  stdout=subprocess.PIPE, text=True)
        self.addCleanup(server.stdout.close)
        try:
            self.assertEqual(server.stdout.readline(),
                             f"Voidrift II is served at http://127.0.0.1:{port}/"
                             " (Ctrl+C stops it)\n")
            self.assertEqual(listening_addresses(port), ["127.0.0.1"])
        finally:
            server.terminate()
            server.wait(timeout=20)

    def leaving_asks_only_while_a_game_is_played(self):
        page = self.visit()
        self.assertFalse(page.script(ASKS_BEFORE_LEAVING), "asks before play")
        page.confirm_name("Ada")
        self.assertTrue(page.script(ASKS_BEFORE_LEAVING), "does not ask in play")
        page.key("escape")
        page.wait_for_picture(picture.options_menu_shown, "the options menu", PICTURE_FRAMES)
        self.assertTrue(page.script(ASKS_BEFORE_LEAVING), "does not ask in the options menu")

    def game_over_offers_a_new_game(self):
        page = self.visit()
        new_game = page.element("#vr-bar-new-game")
        self.assertFalse(new_game.is_displayed(), "offered before the game")
        page.confirm_name("Ada")
        self.assertFalse(new_game.is_displayed(), "offered in play")
        play_to_game_over(page)
        wait_for(new_game.is_displayed, bool, BROWSER_TIMEOUT_S, "\"Start a new game\"")
        self.assertEqual(new_game.text, "Start a new game")
        self.assertFalse(page.script(ASKS_BEFORE_LEAVING), "asks after the game is over")
        new_game.click()
        page.wait_until_started()
        page.wait_for_picture(picture.name_button_shown, "a new game's name entry")

    FAULTS = [
        ("no keyboard-only start", tab_starts_a_game_and_reaches_the_menus_buttons),
        ("a demo downloaded mid-game is cut off", a_demo_downloaded_mid_game_replays_natively),
        ("a busy port gets a traceback", a_busy_port_gets_one_line),
        ("a reload mid-game loses it without a word", leaving_asks_only_while_a_game_is_played),
        ("a new game only through the menu", game_over_offers_a_new_game),
    ]

    def test_each_fault_is_gone(self):
        for fault, check in self.FAULTS:
            with self.subTest(fault=fault):
                check(self)


if __name__ == "__main__":
    unittest.main()
