"""The window as a player first sees it, before the name is confirmed."""

import unittest

import layout
import picture
import timing_log
from game_session import CAPTION, GameTestCase, frame_rate
from seven_segments import read_lives, read_points

BANNER_TIMEOUT_S = 6  # it hides itself 2.5 s after start


class StartScreenTest(GameTestCase):
    def test_opens_with_banner_readouts_and_name_entry(self):
        game = self.start_game()
        outer = game.outer_size()
        # The frame-rate caption replaces the title at the frame-rate timer's
        # first tick, half a second after start, and the banner hides itself
        # at its own timer's, 2.5 s after start. A busy machine may take that
        # long to find the window: the game's timing log, read after the
        # screen, tells what must have shown when it was read.
        caption = game.caption()
        first = game.screenshot()
        events = timing_log.read(game.timing_log)
        if timing_log.ticks(events, "FPS_timer"):
            self.assertTrue(caption == CAPTION or frame_rate(caption) == 0, caption)
        else:
            self.assertEqual(caption, CAPTION)
        self.assertEqual((first.width, first.height), layout.CLIENT_SIZE)
        if not timing_log.ticks(events, "copyright1"):
            self.assertGreater(first.white_count(layout.BANNER), 0,
                               "the start banner is missing")
        self.assertEqual(read_points(first), "0000")
        self.assertEqual(read_lives(first), "03")
        # Centred on the outer size from the first picture on: under a window
        # manager that is the framed size, known only once the frame is.
        self.assertTrue(picture.name_button_shown(first, outer),
                        "no \"That's my name!\" button in the middle of the window")
        self.assertGreater(first.white_count(layout.name_frame_caption(outer)), 10,
                           "no \"Enter your name:\" caption on the name frame")

        # Nothing ticks before the name is confirmed.
        game.wait_for_caption(lambda caption: frame_rate(caption) == 0,
                              "the caption to read 0 FPS before play")
        game.wait_for_picture(lambda shot: shot.white_count(layout.BANNER) == 0,
                              "the banner to hide itself", BANNER_TIMEOUT_S)
        still = game.screenshot()
        self.assertEqual(picture.play_area_strokes(still, [layout.name_frame(outer)]), 0,
                         "rocks or craft drawn before play began")

    def test_name_frame_follows_the_window_size(self):
        game = self.start_game()
        outer = game.outer_size()
        game.resize(900, 700)
        larger = game.outer_size()
        shot = game.wait_for_picture(
            lambda shot: picture.name_button_shown(shot, larger),
            "the name frame to move to the middle of the larger window")
        self.assertFalse(picture.name_button_shown(shot, outer),
                         "the name frame stayed where it was")
        # Clicking it there starts the game.
        game.confirm_name("Bo")
        self.assertGreater(frame_rate(game.caption()), 0)


if __name__ == "__main__":
    unittest.main()
