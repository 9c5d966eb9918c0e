"""Waiting for something on screen to happen, without fixed sleeps."""

import time


def wait_for(read, accept, timeout_s, what, interval_s=0.02):
    """Calls `read` until `accept` takes what it returned, and returns that.

    Fails the test, naming `what` and the last reading, once `timeout_s` has
    passed: the last reading usually says what went wrong.
    """
    deadline = time.monotonic() + timeout_s
    while True:
        value = read()
        if accept(value):
            return value
        if time.monotonic() > deadline:
            raise AssertionError(
                f"waited {timeout_s} s for {what}; last reading: {value!r}")
        time.sleep(interval_s)


def wait_within(read, accept, progress, budget, what, interval_s=0.02, stall_s=30):
    """wait_for with the time allowed measured by the game itself: calls
    `read` until `accept` takes what it returned, and returns that, as long
    as `progress` (frames the game has played, say) has not gone `budget`
    past where it stood at the call. A busy machine runs the game slower and
    the allowance with it.

    Fails the test, naming `what` and the last reading, once the budget is
    spent, or when the progress stands still for `stall_s` seconds of the
    wall clock: the game hangs or has stopped.
    """
    start = progress()
    seen, seen_at = start, time.monotonic()
    while True:
        value = read()
        if accept(value):
            return value
        now = progress()
        if now - start > budget:
            raise AssertionError(
                f"waited {budget} of the game's steps for {what}; last reading: {value!r}")
        if now != seen:
            seen, seen_at = now, time.monotonic()
        elif time.monotonic() - seen_at > stall_s:
            raise AssertionError(
                f"the game stood still for {stall_s} s while waiting for {what}; "
                f"last reading: {value!r}")
        time.sleep(interval_s)


def holds_for(read, accept, duration_s, what, interval_s=0.05):
    """The negative of wait_for: fails the test as soon as `read` gives
    something `accept` refuses within `duration_s`."""
    deadline = time.monotonic() + duration_s
    while time.monotonic() < deadline:
        value = read()
        if not accept(value):
            raise AssertionError(f"expected {what}; read {value!r}")
        time.sleep(interval_s)


class Settled:
    """Wraps a reading of the screen so that it counts only once two
    readings in a row agree: a moving rock over a readout then cannot pass
    for a value. `read` returns None for what it cannot read. Calling it
    gives the last settled value; `history` holds each one in turn."""

    def __init__(self, read):
        self._read = read
        self._previous = None
        self.history = []

    def __call__(self):
        value = self._read()
        if value is not None and value == self._previous and value not in self.history[-1:]:
            self.history.append(value)
        self._previous = value
        return self.history[-1] if self.history else None
