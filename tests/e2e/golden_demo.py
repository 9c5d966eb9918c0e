"""The golden demos of tests/golden: courses of play recorded once, each
with the summary its replay prints beside it. A test that needs a given
course of play replays one on screen instead of hoping for the rocks of a
wall-clock seed."""

import os
import re

GOLDEN_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                           "golden"))
SUMMARY_LINE = re.compile(r"^(points|lives|frames|checksum|score line): (.*)$", re.MULTILINE)


def summary(output):
    """The "name: value" lines a recording or a replay prints at its end."""
    return dict(SUMMARY_LINE.findall(output))


def path(name):
    return os.path.join(GOLDEN_DIR, f"{name}.demo")


def recorded_summary(name):
    with open(os.path.join(GOLDEN_DIR, f"{name}.summary")) as file:
        return summary(file.read())


def readouts(found):
    """The points and lives readouts that show the end of a summary's game:
    four and two digits, lives below zero showing as 00."""
    lives = int(re.match(r"-?\d+", found["lives"]).group())
    return f"{int(found['points']):04d}", f"{max(lives, 0):02d}"
