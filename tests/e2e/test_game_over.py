"""Losing the craft's lives, the end of the game, the score file, Exit and
the window's destruction.

A small window brings the rocks onto the craft in the middle at once: the
game's field is the window, so a player who shrinks it loses fast.
"""

import re
import unittest

import layout
import picture
from game_session import GameTestCase, frame_rate
from polling import Settled, wait_for
from seven_segments import UNREADABLE, read_lives, read_points

SCORE_LINE = re.compile(rb"^Ada,(\d+):\r\n$")
GAME_OVER_TIMEOUT_S = 20
PICTURE_TIMEOUT_S = 5


def readable(reading):
    return None if UNREADABLE in reading else reading


class GameOverTest(GameTestCase):
    def test_lives_count_down_as_rocks_hit_the_craft(self):
        game = self.start_game()
        game.confirm_name("Ada")
        lives = Settled(lambda: readable(read_lives(game.screenshot())))
        wait_for(lives, lambda shown: shown is not None, 5, "a lives reading")
        # Small enough for rocks to reach the middle within seconds, large
        # enough for the lives readout to show and for each hit to stand
        # on screen a while before the next.
        game.resize(160, 120)
        wait_for(lives, lambda shown: shown == "00", GAME_OVER_TIMEOUT_S, "the last life to go")
        self.assertEqual(lives.history[0], "03")
        self.assertEqual(lives.history, sorted(lives.history, reverse=True),
                         "the lives readout went up")
        self.assertTrue({"02", "01"} & set(lives.history),
                        f"no life was seen going on its own: {lives.history}")

    def test_game_over_saves_the_score_and_exit_ends_the_game(self):
        game = self.start_game()
        game.confirm_name("Ada")
        # A shot on the way: the keys of play must not reach the name.
        game.key_down("space")
        game.wait_for_picture(lambda shot: shot.dots(layout.above_craft()), "a shot")
        game.key_up("space")
        game.resize(60, 60)

        saved = wait_for(game.high_scores, lambda content: content and content.endswith(b"\r\n"),
                         GAME_OVER_TIMEOUT_S, "highscores.txt")
        match = SCORE_LINE.match(saved)
        self.assertIsNotNone(match, f"highscores.txt holds {saved!r}")
        score = int(match.group(1))
        self.assertEqual(score % 2, 0, "every hit scores 2")
        game.wait_for_caption(lambda caption: frame_rate(caption) == 0,
                              "the frame rate to fall to 0 after the game")

        # Back at full size, the readouts show the end of the game.
        game.resize(*layout.CLIENT_SIZE)
        # The score is written after the last tick's update, in which the
        # debris may still hit: the readout ends on exactly the saved points.
        def end_of_game_picture():
            shot = game.screenshot()
            return (read_lives(shot), picture.label_shown(shot, layout.GAME_OVER_LABEL),
                    read_points(shot))
        wait_for(
            end_of_game_picture,
            lambda seen: seen[:2] == ("00", True) and seen[2].isdigit() and
            int(seen[2]) == score,
            PICTURE_TIMEOUT_S, f"00 lives, \"GAME OVER\" and the saved {score} points")

        game.focus()
        game.key("Escape")
        game.wait_for_picture(picture.options_menu_shown, "the options menu")
        game.click(layout.options_button("Exit"))
        self.assertEqual(game.exit_status(), 0)

    def test_window_destroyed_by_another_client_ends_the_game(self):
        game = self.start_game()
        game.confirm_name("Ada")
        # As a session tearing down its windows does: the window goes, the
        # program is not asked.
        game.destroy_window()
        self.assertEqual(game.exit_status(), 0)
        self.assertIsNone(game.high_scores(), "a score was saved with the game unfinished")


if __name__ == "__main__":
    unittest.main()
