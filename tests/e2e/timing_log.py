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


class TickCounter:
    """Counts the ticks of one timer in a growing log, reading only what was
    added since the last call: the game's own measure of how far it got."""

    def __init__(self, path, timer):
        self._path = path
        self._timer = timer
        self._offset = 0
        self._count = 0

    def __call__(self):
        try:
            with open(self._path, "rb") as file:
                file.seek(self._offset)
                added = file.read()
        except FileNotFoundError:
            return self._count
        # A line still being written is left for the next call.
        complete = added[:added.rfind(b"\n") + 1]
        self._offset += len(complete)
        marker = b" tick " + self._timer.encode() + b"\n"
        self._count += sum(line.endswith(marker) for line in complete.splitlines(keepends=True))
        return self._count
