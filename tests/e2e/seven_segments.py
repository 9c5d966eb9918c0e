"""Reads the points and lives readouts off a screenshot, as a player does.

A cell is 120 x 240 twips; each of its seven segments is a one-pixel white
line. A segment counts as lit when three pixels along it (a quarter, half
and three quarters of the way) are white, and as dark when none is. Anything
else means a rock's outline crosses the cell, and the cell reads as
unreadable rather than as a wrong digit.
"""

from layout import to_pixels

POINTS_CELLS = [(1560, 480), (1800, 480), (2040, 480), (2280, 480)]  # thousands first
LIVES_CELLS = [(1320, 840), (1560, 840)]  # tens first

UNREADABLE = "?"

# Segment ends in twips from the cell's corner, in the order top, upper-left,
# upper-right, middle, lower-left, lower-right, bottom.
_SEGMENTS = [
    ((0, 0), (120, 0)),
    ((0, 0), (0, 120)),
    ((120, 0), (120, 120)),
    ((0, 120), (120, 120)),
    ((0, 120), (0, 240)),
    ((120, 120), (120, 240)),
    ((0, 240), (120, 240)),
]

_DIGITS = {
    "1110111": "0", "0010010": "1", "1011101": "2", "1011011": "3", "0111010": "4",
    "1101011": "5", "1101111": "6", "1010010": "7", "1111111": "8", "1111011": "9",
}


def _segment_state(shot, left, top, segment):
    (x1, y1), (x2, y2) = segment
    start_x, start_y = to_pixels(left + x1), to_pixels(top + y1)
    end_x, end_y = to_pixels(left + x2), to_pixels(top + y2)
    lit = [shot.is_white(start_x + (end_x - start_x) * k // 4,
                         start_y + (end_y - start_y) * k // 4) for k in (1, 2, 3)]
    if all(lit):
        return "1"
    if not any(lit):
        return "0"
    return UNREADABLE


def read_cell(shot, corner):
    pattern = "".join(_segment_state(shot, *corner, segment) for segment in _SEGMENTS)
    return _DIGITS.get(pattern, UNREADABLE)


def read_points(shot):
    return "".join(read_cell(shot, corner) for corner in POINTS_CELLS)


def read_lives(shot):
    return "".join(read_cell(shot, corner) for corner in LIVES_CELLS)


def misread_cells(shot, points, lives):
    """The readout cells of `shot` that read other digits than `points` and
    `lives`, as "<cell>: <read> for <wanted>". Where the rocks stop at the
    end of a live game is the wall clock's doing, and one may lie over a
    cell: the reader then gives "?" for it, never a digit, and the cell
    counts as neither right nor wrong."""
    shown, wanted = read_points(shot) + read_lives(shot), points + lives
    return [f"{cell}: {seen} for {digit}" for cell, (seen, digit) in enumerate(zip(shown, wanted))
            if seen not in (digit, UNREADABLE)]
