"""The game's page in headless Chromium, played as a player plays it: what
the desktop's player's-eye tests check, in a browser."""

import os
import re
import statistics
import tempfile
import unittest

# page_session puts the desktop's player's-eye helpers (tests/e2e) in reach.
from page_session import GAME_OVER_TIMEOUT_S, PageTestCase, play_to_game_over  # isort: skip
import layout
import picture
from polling import wait_for, wait_within
from seven_segments import read_lives, read_points

SCORE_LINE = re.compile(rb"^Pip Ok,(\d+):\r\n$")
# A shot every 400 ms while Space is held, at the 64 Hz ticks.
SHOT_GAP_MIN_US = 400_000
TICK_US = 15_625
BANNER_TIMEOUT_S = 15
SHOTS_WATCHED = 5
# Rocks come in from the edges at 5 to 15 twips a frame; the nearest, from
# the top edge, needs some 300 frames to reach the craft in the middle.
EARLIEST_HIT_FRAMES = 250


class StartScreenTest(PageTestCase):
    def test_banner_and_name_frame_show(self):
        page = self.visit()
        self.assertRegex(page.title(), r"^Voidrift II( running @ \d+ FPS)?$")
        shot = page.wait_for_picture(lambda shot: shot.white_count(layout.BANNER) > 200,
                                     "the banner's lettering")
        self.assertTrue(picture.name_button_shown(shot), "no \"That's my name!\" button")
        self.assertGreater(shot.white_count(layout.name_frame_caption()), 30,
                           "no \"Enter your name:\" caption")

    def test_typed_name_reaches_the_box_and_starts_play(self):
        page = self.visit()
        # The box starts focused with "placeholder" selected: typing
        # replaces it. P and Space reach the game's keys too, as on the
        # desktop, and still type into the box: each P opens or closes the
        # options menu, so two leave it closed.
        page.type_text("Pip Ok")
        self.assertEqual(page.element("#vr-game input[type=text]").get_attribute("value"),
                         "Pip Ok")
        self.assertIn(("keydown", "80"), [(event, argument)
                                          for _, event, argument in page.timing_log()])
        self.assertEqual(page.ticks("Update_craft_timer"), [], "play began before the click")
        page.click("That's my name!")
        page.wait_for_frames(1, "play to start")
        # A rock drifting over the readouts makes its cells unreadable, and
        # one may linger there; each cell counts once it has been read right.
        # No rock can reach the craft in its first EARLIEST_HIT_FRAMES, so
        # the lives are still 03 while the frames are counted.
        expected = {"points": "0000", "lives": "03"}
        read_right = set()

        def cells_read_right():
            shot = page.screenshot()
            for readout, shown in (("points", read_points(shot)), ("lives", read_lives(shot))):
                read_right.update((readout, index) for index, digit in enumerate(shown)
                                  if digit == expected[readout][index])
            return len(read_right)
        frames = lambda: len(page.ticks("Update_craft_timer"))  # noqa: E731
        wait_within(cells_read_right, lambda count: count == 6, frames, EARLIEST_HIT_FRAMES,
                    "the readouts to show 0000 points and 03 lives")
        wait_for(page.title, lambda title: re.fullmatch(r"Voidrift II running @ \d+ FPS", title),
                 5, "the frame rate in the title")


class PlayTest(PageTestCase):
    def test_held_space_fires_a_shot_every_400_ms(self):
        page = self.visit()
        page.confirm_name("Ada")
        page.key_down("space")
        try:
            wait_for(lambda: len(page.ticks("fire_timer")), lambda n: n > SHOTS_WATCHED, 10,
                     "shots while Space is held")
            page.wait_for_picture(lambda shot: shot.dots(layout.above_craft()),
                                  "a shot above the craft")
        finally:
            page.key_up("space")
        # On the game's clock, whatever a busy machine does to the page's
        # promptness: the gate reopens 400 ms after a shot, and the next
        # shot goes at the next 64 Hz tick, 26 ticks after the one before.
        # A wake-up late by a whole tick restarts the ticks from the
        # wake-up, as on the desktop: a gap may then grow, never shrink
        # below 400 ms.
        gate = page.due_instants("fire_timer")
        gaps = [later - earlier for earlier, later in zip(gate, gate[1:])]
        self.assertGreaterEqual(min(gaps), SHOT_GAP_MIN_US, f"gaps between shots {gaps}")
        self.assertLessEqual(statistics.median(gaps), SHOT_GAP_MIN_US + 2 * TICK_US,
                             f"gaps between shots {gaps}")

    def test_escape_opens_the_menu_whose_buttons_work(self):
        page = self.visit()
        # The banner hides itself on its own timer, paused or not: wait for
        # it, so that nothing but the game's pause decides what moves.
        banner_art = page.screenshot().white_pixels(layout.BANNER)
        page.confirm_name("Ada")
        page.wait_for_picture(lambda shot: not all(shot.is_white(*p) for p in banner_art),
                              "the banner to hide itself", BANNER_TIMEOUT_S)
        page.key("escape")
        paused = page.wait_for_picture(
            lambda shot: picture.options_menu_shown(shot) and
            picture.label_shown(shot, layout.paused_label()), "the options menu and \"Paused\"")
        page.wait_for_frames(32, "half a second of frame ticks")
        self.assertTrue(page.screenshot().same_as(paused), "the picture moved while paused")
        for opener, close_button, close_caption in [
                ("Help", layout.help_close_button(), "Main Menu"),
                ("Settings", layout.settings_close_button(), "Return to Main Menu")]:
            with self.subTest(opener=opener):
                page.click(opener)
                page.wait_for_picture(lambda shot: picture.button_shown(shot, close_button),
                                      f"the {opener} frame")
                if opener == "Settings":
                    self.assertTrue(page.element("#vr-game input[type=range]").is_displayed())
                page.click(close_caption)
                page.wait_for_picture(
                    lambda shot: not picture.button_shown(shot, close_button) and
                    picture.options_menu_shown(shot), f"the {opener} frame to give way")
        page.click("Return to Game")
        page.wait_for_picture(
            lambda shot: picture.options_menu_hidden(shot) and
            picture.label_hidden(shot, layout.paused_label()), "the menu and \"Paused\" to go")
        moving = page.screenshot()
        page.wait_for_picture(lambda shot: not shot.same_as(moving), "the rocks to move on")

    def test_focus_loss_releases_a_held_key(self):
        page = self.visit()
        page.confirm_name("Ada")
        page.key_down("left")
        wait_for(page.timing_log, lambda log: any(e == "keydown" and a == "37" for _, e, a in log),
                 5, "Left to reach the game")
        # Another tab takes the focus; the key is still down on the keyboard.
        game_tab = page.browser.current_window_handle
        page.browser.switch_to.new_window("tab")
        page.browser.switch_to.window(game_tab)
        wait_for(page.timing_log, lambda log: any(e == "keyup" and a == "37" for _, e, a in log),
                 5, "a key-up for Left")


class GameOverTest(PageTestCase):
    def test_the_score_is_kept_across_a_reload(self):
        page = self.visit()
        page.confirm_name("Pip Ok")
        saved = play_to_game_over(page)
        match = SCORE_LINE.match(saved)
        self.assertIsNotNone(match, f"highscores.txt holds {saved!r}")
        score = int(match.group(1))
        page.wait_for_picture(
            lambda shot: (read_lives(shot), read_points(shot)) == ("00", f"{score:04d}") and
            picture.label_shown(shot, layout.GAME_OVER_LABEL),
            f"00 lives, \"GAME OVER\" and the saved {score} points")
        page.reload()
        self.assertEqual(page.read_file("highscores.txt"), saved, "the score did not survive")

    def test_exit_ends_the_game_and_offers_a_new_one(self):
        page = self.visit()
        page.confirm_name("Ada")
        page.key("escape")
        page.wait_for_picture(picture.options_menu_shown, "the options menu")
        page.click("Exit")
        wait_for(lambda: page.element("#vr-ended").is_displayed(), bool, 5, "the end note")
        frames = len(page.ticks("Update_craft_timer"))
        page.element("#vr-new-game").click()
        page.wait_until_started()
        self.assertLessEqual(len(page.ticks("Update_craft_timer")), frames)


class StorageRefusedTest(PageTestCase):
    def test_a_score_the_browser_will_not_keep_gets_the_games_message(self):
        page = self.visit()
        # A browser that refuses the site its storage, as a private window
        # or a full quota does.
        page.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            Object.defineProperty(window, 'indexedDB', {value: {open: function() {
              throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            }}});"""})
        page.reload()
        self.assertIn("keeps no files", page.element("#vr-status").text)
        page.confirm_name("Ada")
        page.key_down("up")
        try:
            text = wait_for(page.dialog_text, lambda text: text is not None,
                            GAME_OVER_TIMEOUT_S, "a message at game over")
        finally:
            page.key_up("up")
        self.assertIn("highscores.txt", text)
        page.element("#vr-dialog-ok").click()
        page.wait_for_picture(lambda shot: picture.label_shown(shot, layout.GAME_OVER_LABEL),
                              "the game to stay on its game-over screen")


class ShapeFileTest(PageTestCase):
    def test_an_empty_ship_file_gets_its_message_in_a_dialog(self):
        page = self.visit()
        with tempfile.TemporaryDirectory() as folder:
            empty = os.path.join(folder, "ship.txt")
            open(empty, "w").close()
            page.pick_file("vr-shapes", empty)
            wait_for(lambda: page.element("#vr-status").text, lambda text: "next start" in text,
                     5, "the page to keep ship.txt")
        page.reload()
        text = wait_for(page.dialog_text, lambda text: text is not None, 10, "a message dialog")
        self.assertIn("ship.txt", text)
        # The game waits on the dialog, as on the desktop, and starts once it
        # is closed.
        self.assertEqual(page.ticks("Update_craft_timer"), [])
        page.element("#vr-dialog-ok").click()
        wait_for(page.dialog_text, lambda text: text is None, 5, "the dialog to close")
        # The player's file stays theirs: the shipped one never replaces it.
        self.assertEqual(page.read_file("ship.txt"), b"")
        page.confirm_name("Ada")


if __name__ == "__main__":
    unittest.main()
