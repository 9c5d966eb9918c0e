"""The game's timing log: with VOIDRIFT_TICK_LOG naming a file, the game
writes there every timer tick it delivers and every key event its form
receives, one line each, as `<monotonic ns> tick <timer name> <due us>`,
`<monotonic ns> keydown <code>` or `<monotonic ns> keyup <code>`, and every
size the form takes, `<monotonic ns> resize <client width> <client height>
<outer width> <outer height>` in twips (platform/timing_log.h). The times are on the clock of
time.monotonic_ns()."""

import bisect
from collections import namedtuple

# `due` is a tick's instant on the game's clock in microseconds (None for
# other events).
Event = namedtuple("Event", "ns kind what due", defaults=(None,))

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
        fields = line.split()
        due = int(fields[3]) if fields[1] == "tick" else None
        events.append(Event(int(fields[0]), fields[1], fields[2], due))
    return events


def ticks(events, timer):
    """The times of `timer`'s ticks."""
    return [event.ns for event in events if event.kind == "tick" and event.what == timer]


def due_ns(events, tick):
    """When `tick` was due, on the clock of the logged times: its instant on
    the game's clock, placed by the tick the machine woke least late for."""
    offset = min(event.ns - event.due * 1000 for event in events if event.kind == "tick")
    return tick.due * 1000 + offset


def form_sizes(path):
    """Every size the form has taken so far, in pixels, as (client width,
    client height, outer width, outer height)."""
    try:
        with open(path) as file:
            lines = [line.split() for line in file if line.endswith("\n")]
    except FileNotFoundError:
        return []
    return [tuple(int(twips) // 15 for twips in fields[2:6])
            for fields in lines if fields[1] == "resize"]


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
        marker = b" tick " + self._timer.encode() + b" "
        self._count += sum(marker in line for line in complete.splitlines())
        return self._count


FRAME_TIMER = "Update_craft_timer"
FRAME_PERIOD_NS = 15_625_000


def lateness(events, at_ns, window_ns=100_000_000):
    """How late a busy machine woke the game for the tick logged at `at_ns`,
    beyond the clock tick the timing rule allows. The frame timer is due at
    every wake-up and counts on from a late one, so each gap between frame
    ticks longer than a clock tick is what the machine added; a run of late
    wake-ups adds up, so the excess of every gap in the `window_ns` up to
    the tick is counted. Timing checks on the real clock allow for it: they
    judge the game's rules, not the machine."""
    frames = ticks(events, FRAME_TIMER)
    # The frame tick of the same wake-up is the last one logged before the
    # tick or within a millisecond after it.
    end = bisect.bisect_right(frames, at_ns + 1_000_000)
    start = max(bisect.bisect_left(frames, at_ns - window_ns), 1)
    return sum(max(frames[k] - frames[k - 1] - FRAME_PERIOD_NS, 0) for k in range(start, end))


def held_up(events, start_ns=0, end_ns=None, late_ns=4_000_000):
    """Whether a busy machine woke the game later than `late_ns` beyond a
    clock tick between `start_ns` and `end_ns` (anywhere, by default)."""
    frames = ticks(events, FRAME_TIMER)
    return any(later - earlier > FRAME_PERIOD_NS + late_ns
               for earlier, later in zip(frames, frames[1:])
               if later > start_ns and (end_ns is None or earlier < end_ns))
