"""What a player sees in the window besides the readouts: menus, labels,
the banner, the rocks and the craft."""

import layout

# The big bold status labels put thousands of white pixels in their box; the
# outlines of the few rocks that may cross it put a few hundred at most.
LABEL_SHOWN_PIXELS = 1500
LABEL_HIDDEN_PIXELS = 800
# Where the two status labels are drawn together, a stroke of either may
# lose a pixel of its edge to the blending of the other's; a label hidden
# under the other keeps only the pixels where their strokes happen to cross.
STROKES_KEPT = 0.98


def button_shown(shot, button_rect):
    """A push button's face shows left of its caption."""
    left, top, _, height = button_rect
    return shot.is_button_face(left + 3, top + height // 2)


def options_menu_shown(shot, window_size=layout.CLIENT_SIZE):
    return all(button_shown(shot, layout.options_button(caption, window_size))
               for caption in layout.OPTIONS_BUTTON_TOPS)


def options_menu_hidden(shot, window_size=layout.CLIENT_SIZE):
    return not any(button_shown(shot, layout.options_button(caption, window_size))
                   for caption in layout.OPTIONS_BUTTON_TOPS)


def name_button_shown(shot, window_size=layout.CLIENT_SIZE):
    return button_shown(shot, layout.name_button(window_size))


def label_shown(shot, label_rect):
    return shot.white_count(label_rect) >= LABEL_SHOWN_PIXELS


def label_hidden(shot, label_rect):
    return shot.white_count(label_rect) <= LABEL_HIDDEN_PIXELS


def strokes_kept(alone, together, rect):
    """The white pixels of `alone` inside `rect`, and the share of them that
    are white in `together` as well: how much of a text shown on its own
    still shows where something else is drawn with it."""
    lit = alone.white_pixels(rect)
    kept = sum(1 for x, y in lit if together.is_white(x, y))
    return len(lit), kept / len(lit) if lit else 0.0


def status_strokes_kept(paused_alone, game_over_alone, together,
                        window_size=layout.CLIENT_SIZE):
    """strokes_kept for "Paused" and for "GAME OVER", each shown alone where
    the menu puts it (layout.status_label), in the picture of both."""
    return {
        "Paused": strokes_kept(paused_alone, together,
                               layout.status_label(layout.PAUSED_SIZE, window_size)),
        "GAME OVER": strokes_kept(game_over_alone, together,
                                  layout.status_label(layout.GAME_OVER_SIZE, window_size)),
    }


def play_area_strokes(shot, leave_out=()):
    """White pixels outside the heads-up display and the rectangles given,
    which must not overlap it or each other."""
    whole = (0, 0, shot.width, shot.height)
    return shot.white_count(whole) - sum(
        shot.white_count(rect) for rect in (layout.HUD_CORNER, *leave_out))


def around(centre, radius):
    """A square of pixels around a point."""
    x, y = centre
    return x - radius, y - radius, 2 * radius + 1, 2 * radius + 1
