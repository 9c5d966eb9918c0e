"""The game's timing log: with VOIDRIFT_TICK_LOG naming a file, the game
writes there every timer tick it delivers and every key event its form
receives, one line each, as `<monotonic ns> tick <timer name>`,
`<monotonic ns> keydown <code>` or `<monotonic ns> keyup <code>`
(platform/qt/timing_reports.h). The times are on the clock of
time.monotonic_ns()."""

from collections import namedtuple

Event = namedtuple("Event", "ns kind what")

SPACE, LEFT = "32", "37"


def read(path):
    """Every event logged so far, in order; a line still being written is
    left for the next reading."""
    try:
        with open(path) as file:
            text = file.read()
    except FileNotFoundError:
        return []
    events = []
    for line in text.splitlines(keepends=True):
        if not line.endswith("\n"):
            break
        ns, kind, what = line.split()
        events.append(Event(int(ns), kind, what))
    return events


def ticks(events, timer):
    """The times of `timer`'s ticks."""
    return [event.ns for event in events if event.kind == "tick" and event.what == timer]


def key_times(events, kind, code):
    """The times of the key events of `kind` ("keydown", "keyup") for `code`."""
    return [event.ns for event in events if event.kind == kind and event.what == code]
