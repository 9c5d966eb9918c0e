"""Losing the craft's lives, the end of the game, the score file, Exit and
the window's destruction.

The smallest window brings the rocks onto the craft in the middle soon: the
game's field is the window, so a player who shrinks it loses faster. How fast
depends on the rocks, which come from the wall clock: the course that must
be watched life by life is a golden demo replayed on screen, and a live
game is given its time in frames played, not in seconds.
"""

import os
import re
import unittest

import golden_demo
import layout
import picture
from game_session import SMALLEST_WINDOW_GAME_OVER_FRAMES, GameSession, GameTestCase, frame_rate
from polling import Settled, wait_for
from seven_segments import UNREADABLE, misread_cells, read_lives, read_points

SCORE_LINE = re.compile(rb"^Ada,(\d+):\r\n$")
PICTURE_TIMEOUT_S = 5
# The playback runs at the recorded pace; this only stops a hang.
PLAYBACK_TIMEOUT_S = 120
LIVES_DEMO = "lives_lost"


def readable(reading):
    return None if UNREADABLE in reading else reading


class GameOverTest(GameTestCase):
    def test_lives_count_down_as_rocks_hit_the_craft(self):
        # The demo loses each life in a small window, then shows the loss
        # paused for two seconds on the full window, and ends on "GAME OVER".
        recorded = golden_demo.recorded_summary(LIVES_DEMO)
        playback = GameSession(os.environ["VOIDRIFT_BINARY"], os.environ["VOIDRIFT_DATA_DIR"],
                               arguments=["--replay", golden_demo.path(LIVES_DEMO)])
        self.addCleanup(playback.close)
        lives = Settled(lambda: readable(read_lives(playback.screenshot())))
        wait_for(lambda: (lives(), "playback finished" in playback.output()),
                 lambda seen: seen[1], PLAYBACK_TIMEOUT_S, "the playback to finish")
        self.assertEqual(golden_demo.summary(playback.output()), recorded, playback.output())
        playback.close_dialog(playback.wait_for_dialog())

        # The window stays on the last picture: the screen's readouts are the
        # summary's, and the readout only ever counted down to 00.
        points, last_lives = golden_demo.readouts(recorded)
        def end_of_game_picture():
            shot = playback.screenshot()
            return (picture.label_shown(shot, layout.GAME_OVER_LABEL), read_points(shot),
                    read_lives(shot))
        wait_for(end_of_game_picture, lambda seen: seen == (True, points, last_lives),
                 PICTURE_TIMEOUT_S, f"\"GAME OVER\" with {points} points and {last_lives} lives")
        wait_for(lives, lambda shown: shown == last_lives, PICTURE_TIMEOUT_S, "the last reading")
        # A busy machine may find the window after the first loss; each
        # later one stands two seconds on screen.
        self.assertTrue(set(lives.history) <= {"03", "02", "01", "00"}, lives.history)
        self.assertEqual(lives.history, sorted(lives.history, reverse=True),
                         "the lives readout went up")
        self.assertTrue({"02", "01"} & set(lives.history),
                        f"no life was seen going on its own: {lives.history}")

        playback.focus()
        playback.key("Escape")
        self.assertEqual(playback.exit_status(), 0)
        self.assertIsNone(playback.high_scores())

    def test_game_over_saves_the_score_and_exit_ends_the_game(self):
        game = self.start_game()
        game.confirm_name("Ada")
        # A shot on the way: the keys of play must not reach the name.
        game.key_down("space")
        game.wait_for_picture(lambda shot: shot.dots(layout.above_craft()), "a shot")
        game.key_up("space")
        game.resize(*layout.SMALLEST_CLIENT_SIZE)

        saved = game.wait_in_play(game.high_scores,
                                  lambda content: content and content.endswith(b"\r\n"),
                                  SMALLEST_WINDOW_GAME_OVER_FRAMES, "highscores.txt")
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
        # The rocks stopped where the small window held them, over the
        # readouts at times: a cell under one reads as neither.
        def end_of_game_picture():
            shot = game.screenshot()
            return (picture.label_shown(shot, layout.GAME_OVER_LABEL),
                    misread_cells(shot, f"{score:04d}", "00"))
        wait_for(end_of_game_picture, lambda seen: seen == (True, []), PICTURE_TIMEOUT_S,
                 f"00 lives, \"GAME OVER\" and the saved {score} points")

        game.focus()
        game.key("Escape")
        game.wait_for_picture(picture.options_menu_shown, "the options menu")
        game.click(layout.options_button("Exit"))
        self.assertEqual(game.exit_status(), 0)

    def test_settings_at_game_over_shows_paused_over_game_over(self):
        game = self.start_game()
        game.confirm_name("Ada")
        size = game.outer_size()
        paused = layout.status_label(layout.PAUSED_SIZE, size)
        game_over = layout.status_label(layout.GAME_OVER_SIZE, size)
        # "Paused" alone, where the menu's second opening puts it (the first
        # puts it above the menu's designed place) and where it goes again
        # at game over: its box covers whatever lies under it.
        game.focus()
        for _ in range(2):
            game.key("Escape")
            game.wait_for_picture(lambda shot: picture.options_menu_shown(shot, size), "the menu")
            game.key("Escape")
            game.wait_for_picture(lambda shot: picture.options_menu_hidden(shot, size),
                                  "the menu to close")
        game.key("Escape")
        paused_alone = game.wait_for_picture(
            lambda shot: picture.options_menu_shown(shot, size) and
            picture.label_shown(shot, paused), "\"Paused\" over the menu")
        game.key("Escape")
        game.wait_for_picture(lambda shot: picture.options_menu_hidden(shot, size),
                              "the menu to close")

        game.resize(*layout.SMALLEST_CLIENT_SIZE)
        game.wait_in_play(game.high_scores, lambda content: content is not None,
                          SMALLEST_WINDOW_GAME_OVER_FRAMES, "the game to end")
        game.resize(*size)
        game.focus()
        game.key("Escape")
        game_over_alone = game.wait_for_picture(
            lambda shot: picture.options_menu_shown(shot, size) and
            picture.label_shown(shot, game_over), "\"GAME OVER\" over the menu")
        game.click(layout.options_button("Settings", size))
        together = game.wait_for_picture(
            lambda shot: picture.button_shown(shot, layout.settings_close_button(size)),
            "the settings frame")

        kept = picture.status_strokes_kept(paused_alone, game_over_alone, together, size)
        for name, (strokes, share) in kept.items():
            with self.subTest(label=name):
                self.assertGreater(strokes, picture.LABEL_SHOWN_PIXELS, f"{name} alone")
                self.assertGreaterEqual(share, picture.STROKES_KEPT,
                                        f"{name} keeps {share:.0%} of its {strokes} pixels")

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
