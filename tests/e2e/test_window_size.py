"""The window's bounds, held by the window itself: on a bare X server no
window manager keeps another client's resize request within the size hints,
and the X server carries it out as asked. The form must only ever read a
size within the bounds: squeezed to nothing, its field would pile every rock
onto the craft; past the largest side, its twips could not reach the far
edge and the rocks would never wrap there."""

import unittest

import layout
from game_session import GameTestCase
from polling import wait_for

WINDOW_TIMEOUT_S = 20
# Frames the game is given to take a size it was handed.
SIZE_FRAMES = 64 * 5
# At the smallest field the rocks need far longer than this to take four
# lives: over thousands of games on the headless driver, the earliest game
# over came some 120 frames after the squeeze. At one pixel every rock
# overlaps the craft, and the game ends within a frame or two.
NO_GAME_OVER_FRAMES = 32


def within_bounds(client_size):
    smallest = layout.SMALLEST_CLIENT_SIZE
    return all(smallest[i] <= client_size[i] <= layout.LARGEST_CLIENT_SIDE for i in (0, 1))


class WindowSizeTest(GameTestCase):
    def ask_and_settle(self, game, asked, expected):
        """Asks for `asked` from another client, then waits for the window and
        the form to settle on `expected`."""
        game.ask_for_size(*asked)
        wait_for(game.window_size, lambda size: size == expected, WINDOW_TIMEOUT_S,
                 f"the window to settle at {expected} when asked for {asked}")
        game.wait_in_play(game.form_sizes, lambda sizes: sizes and sizes[-1][:2] == expected,
                          SIZE_FRAMES, f"the form to take {expected}")
        for sizes in game.form_sizes():
            self.assertTrue(within_bounds(sizes[:2]), f"the form was handed {sizes}")

    def test_a_window_squeezed_to_a_pixel_keeps_the_smallest_field_and_the_game(self):
        game = self.start_game()
        game.confirm_name("Ada")
        self.ask_and_settle(game, (1, 1), layout.SMALLEST_CLIENT_SIZE)

        squeezed_at = game.frames()
        game.wait_in_play(lambda: (game.frames(), game.high_scores()),
                          lambda seen: seen[0] - squeezed_at >= NO_GAME_OVER_FRAMES or
                          seen[1] is not None,
                          NO_GAME_OVER_FRAMES * 2, f"{NO_GAME_OVER_FRAMES} frames of play")
        self.assertIsNone(game.high_scores(), "the squeezed window ended the game")

    def test_a_window_asked_past_the_largest_side_keeps_every_edge_in_reach(self):
        game = self.start_game()
        game.confirm_name("Ada")
        largest = (layout.LARGEST_CLIENT_SIDE, layout.LARGEST_CLIENT_SIDE)
        self.ask_and_settle(game, (5000, 5000), largest)
        # The rocks wrap at the outer size the form reads; within 16-bit
        # twips a rock reaches it, so no band of the window stays empty.
        outer_width, outer_height = game.form_sizes()[-1][2:]
        self.assertLessEqual(outer_width * layout.TWIPS_PER_PIXEL, 32767)
        self.assertLessEqual(outer_height * layout.TWIPS_PER_PIXEL, 32767)

        # One side past its bound, the other within: each is held alone.
        self.ask_and_settle(game, (5000, 400), (layout.LARGEST_CLIENT_SIDE, 400))


if __name__ == "__main__":
    unittest.main()
