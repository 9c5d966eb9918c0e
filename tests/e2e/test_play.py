"""Playing: the frame rate, firing, and the options menu that pauses the game."""

import time
import unittest

import layout
import picture
import timing_log
from game_session import GameTestCase, frame_rate

# 64 ticks a second, read over half a second and doubled; a reading may
# straddle one tick more or less, or a late wake-up on a busy machine.
FRAME_RATE_RANGE = range(60, 67)
READING_PERIOD_S = 0.5
FRAME_RATE_WATCH_S = 2
BANNER_TIMEOUT_S = 6
PAUSE_WATCH_S = 0.3  # ten frame ticks and more


class PlayTest(GameTestCase):
    def test_caption_shows_the_frame_rate(self):
        game = self.start_game()
        game.confirm_name("Ada")
        # The reading showing now covers the part of a half second since play
        # began; from the next one on, each covers a full half second.
        self.wait(READING_PERIOD_S + 0.1)
        readings = []
        deadline = time.monotonic() + FRAME_RATE_WATCH_S
        while time.monotonic() < deadline:
            rate = frame_rate(game.caption())
            # A reading stands for half a second: keep each change once.
            if not readings or readings[-1] != rate:
                readings.append(rate)
            time.sleep(0.05)
        # Each reading is twice the frames played in its half second, as the
        # game's timing log counts them (give or take the frame served in the
        # same wake-up as the reading, before or after it). A machine too
        # busy to wake the game on time lowers the rate, the timers skipping
        # what they fell behind; one that wakes it on time sees 64.
        events = timing_log.read(game.timing_log)
        fps = timing_log.ticks(events, "FPS_timer")
        frames = timing_log.ticks(events, timing_log.FRAME_TIMER)
        counted = [2 * sum(earlier < frame <= later for frame in frames)
                   for earlier, later in zip(fps, fps[1:])]
        near_counted = {count + off for count in counted for off in (-2, 0, 2)}
        self.assertTrue(set(readings) <= near_counted,
                        f"frame rates read: {readings}, counted in the log: {counted}")
        self.assertTrue(all(rate < FRAME_RATE_RANGE.stop for rate in readings), readings)
        if not timing_log.held_up(events):
            self.assertTrue(all(rate in FRAME_RATE_RANGE for rate in readings[1:]),
                            f"frame rates read: {readings}")

    def test_craft_starts_in_the_middle_of_the_outer_size(self):
        game = self.start_game()
        game.confirm_name("Ada")
        # The shipped craft, nose up, spans 109 twips either side of its
        # centre and reaches 200 twips above it: 13 pixels.
        x, y = layout.craft_centre(game.outer_size())
        craft = game.screenshot().white_pixels(picture.around((x, y), 20))
        self.assertTrue(craft, "no craft near the middle of the window")
        left = min(px for px, _ in craft)
        right = max(px for px, _ in craft)
        top = min(py for _, py in craft)
        self.assertLessEqual(abs((left + right) / 2 - x), 1, f"craft across {left}..{right}")
        self.assertLessEqual(abs(top - (y - 13)), 1, f"craft's nose at {top}")

    def test_space_fires_shots_up_from_the_craft(self):
        game = self.start_game()
        game.confirm_name("Ada")
        # The craft starts in the middle of the outer size, frame included.
        column = layout.above_craft(game.outer_size())
        self.assertEqual(game.screenshot().dots(column), [], "dots above the craft before firing")

        game.key_down("space")
        try:
            first = game.wait_for_picture(lambda shot: shot.dots(column),
                                          "a shot above the craft").dots(column)
            first_y = max(y for _, y in first)
            game.wait_for_picture(
                lambda shot: any(y < first_y - 10 for _, y in shot.dots(column)),
                "the shot to fly up the window")
        finally:
            game.key_up("space")

    def test_options_menu_pauses_and_resumes(self):
        game = self.start_game()
        # The banner hides itself on its own timer, paused or not: wait for
        # it, so that nothing but the game's pause decides what moves.
        banner_art = game.screenshot().white_pixels(layout.BANNER)
        game.confirm_name("Ada")
        game.wait_for_picture(lambda shot: not all(shot.is_white(*p) for p in banner_art),
                              "the banner to hide itself", BANNER_TIMEOUT_S)
        outer = game.outer_size()
        label = layout.paused_label(outer)
        # Each way of opening the menu, and the way of closing it that goes
        # with it.
        cases = [
            ("Escape", lambda: game.click(layout.options_button("Return to Game", outer))),
            ("p", lambda: game.key("p")),
        ]
        for open_key, close in cases:
            with self.subTest(open_key=open_key):
                self.assert_play_goes_on(game)
                game.focus()
                game.key(open_key)
                game.wait_for_picture(
                    lambda shot: picture.options_menu_shown(shot, outer) and
                    picture.label_shown(shot, label), "the options menu and \"Paused\"")
                paused = game.screenshot()
                self.wait(PAUSE_WATCH_S)
                self.assertTrue(game.screenshot().same_as(paused),
                                "the picture moved while paused")

                close()
                game.wait_for_picture(
                    lambda shot: picture.options_menu_hidden(shot, outer) and
                    picture.label_hidden(shot, label), "the options menu and \"Paused\" to go")

    def test_help_and_settings_open_from_the_menu_and_close(self):
        game = self.start_game()
        game.confirm_name("Ada")
        outer = game.outer_size()
        game.focus()
        game.key("Escape")
        game.wait_for_picture(lambda shot: picture.options_menu_shown(shot, outer),
                              "the options menu")
        for opener, close_button in [("Help", layout.help_close_button(outer)),
                                     ("Settings", layout.settings_close_button(outer))]:
            with self.subTest(opener=opener):
                game.click(layout.options_button(opener, outer))
                game.wait_for_picture(lambda shot: picture.button_shown(shot, close_button),
                                      f"the {opener} frame")
                game.click(close_button)
                game.wait_for_picture(
                    lambda shot: not picture.button_shown(shot, close_button) and
                    picture.options_menu_shown(shot, outer),
                    f"the {opener} frame to give way to the menu")

    def assert_play_goes_on(self, game):
        before = game.screenshot()
        game.wait_for_picture(lambda shot: not shot.same_as(before), "the rocks to move on")


if __name__ == "__main__":
    unittest.main()
