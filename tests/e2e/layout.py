"""Where things are in the game's window, in pixels, from the twip layout the
game is designed with: 15 twips to the pixel, frames and labels centred on
the window's outer size. Functions that place things by the window's size
take that outer size; under a bare X server, which draws no window frame, it
is the client size, their default."""

import math

TWIPS_PER_PIXEL = 15
CLIENT_SIZE = (679, 485)  # 10185 x 7275 twips
# The window's bounds (drivers/qt/form_window.cpp): the smallest client
# area, and the largest side.
SMALLEST_CLIENT_SIZE = (273, 307)
LARGEST_CLIENT_SIDE = 2120


def to_pixels(twips):
    # Positions and sizes round to the nearest pixel, halves away from zero.
    return int(math.floor(twips / TWIPS_PER_PIXEL + 0.5))


def rect(left, top, width, height):
    """A twip rectangle as (left, top, width, height) in pixels."""
    return to_pixels(left), to_pixels(top), to_pixels(width), to_pixels(height)


def centre_of(pixel_rect):
    left, top, width, height = pixel_rect
    return left + width // 2, top + height // 2


def inside(outer, inner):
    """A child's rectangle, placed in its frame, in window pixels."""
    return outer[0] + inner[0], outer[1] + inner[1], inner[2], inner[3]


def centred(window_size, width, height):
    """A frame of the given twip size centred on a window of `window_size`
    pixels, as the game centres its frames."""
    outer_width = window_size[0] * TWIPS_PER_PIXEL
    outer_height = window_size[1] * TWIPS_PER_PIXEL
    return rect(outer_width / 2 - width / 2, outer_height / 2 - height / 2, width, height)


def name_frame(window_size=CLIENT_SIZE):
    """The "Enter your name:" frame, centred on the window."""
    return centred(window_size, 2895, 975)


def name_frame_caption(window_size=CLIENT_SIZE):
    """The strip at the top of the name frame, above the name box, that holds
    its caption "Enter your name:"."""
    return inside(name_frame(window_size), rect(120, 0, 1500, 240))


def name_button(window_size=CLIENT_SIZE):
    """The "That's my name!" button in the name frame."""
    return inside(name_frame(window_size), rect(120, 600, 2655, 255))


OPTIONS_BUTTON_TOPS = {"Settings": 240, "Help": 720, "Return to Game": 1200, "Exit": 1680}


def options_button(caption, window_size=CLIENT_SIZE):
    """A button of the options menu, centred on the window when it opens."""
    menu = centred(window_size, 1695, 2175)
    return inside(menu, rect(120, OPTIONS_BUTTON_TOPS[caption], 1455, 375))


def help_close_button(window_size=CLIENT_SIZE):
    """The help frame's "Main Menu" button; the frame is centred like the
    options menu."""
    return inside(centred(window_size, 2055, 2175), rect(120, 1680, 1815, 375))


def settings_close_button(window_size=CLIENT_SIZE):
    """The settings frame's "Return to Main Menu" button."""
    return inside(centred(window_size, 2775, 2175), rect(120, 1800, 2535, 255))


def settings_slider(window_size=CLIENT_SIZE):
    """The turn-sensitivity slider in the settings frame."""
    return inside(centred(window_size, 2775, 2175), rect(120, 480, 2535, 255))


def paused_label(window_size=CLIENT_SIZE):
    """The "Paused" label as the first opening of the menu places it: centred
    across, its bottom on the menu's designed top (2760 twips)."""
    width_twips = window_size[0] * TWIPS_PER_PIXEL
    return rect(width_twips / 2 - 2295 / 2, 2760 - 975, 2295, 975)


PAUSED_SIZE = (2295, 975)
GAME_OVER_SIZE = (3615, 855)


def status_label(size, window_size=CLIENT_SIZE):
    """A status label of twip `size` (PAUSED_SIZE, GAME_OVER_SIZE) as every
    opening of the menu after the first places it: centred across, its
    bottom on the top of the centred menu."""
    outer_width = window_size[0] * TWIPS_PER_PIXEL
    menu_top = window_size[1] * TWIPS_PER_PIXEL / 2 - 2175 / 2
    return rect(outer_width / 2 - size[0] / 2, menu_top - size[1], *size)


# The "GAME OVER" label where the game first shows it.
GAME_OVER_LABEL = rect(2520, 2040, 3615, 855)

# The start banner's frame.
BANNER = rect(3120, 120, 4575, 735)

# The heads-up display (lettering, readouts, charge bar at the start) fits in
# this corner; the play area is the rest of the window.
HUD_CORNER = rect(0, 0, 2880, 1200)


def craft_centre(window_size=CLIENT_SIZE):
    """Where the craft starts: the middle of the window, in twips rounded to
    even, then to pixels."""
    return tuple(to_pixels(round(size * TWIPS_PER_PIXEL / 2)) for size in window_size)


def above_craft(window_size=CLIENT_SIZE):
    """The column above the craft's nose, where shots fly at its start-up
    heading (straight up)."""
    x, y = craft_centre(window_size)
    return x - 2, 0, 5, y - 15
