"""Records the real-window golden demo: the real game in its own Xvfb,
played through xdotool with the player's-eye harness of tests/e2e, so that
the demo holds the wake-ups of the real clock. No two recordings are the
same; each replays exactly.

Usage: record_in_window.py VOIDRIFT DATA_DIR DEMO
"""

import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import layout  # noqa: E402
import picture  # noqa: E402
from game_session import GameSession  # noqa: E402
from polling import wait_for  # noqa: E402

# A roomy field while the charge of a jump builds up, so that the rocks
# seldom end the game before it.
OPEN_FIELD = (1000, 760)
JUMP_CHARGE_S = 26
PATTERN = (("Left", 0.45), ("Up", 0.3), ("Right", 0.3), ("Down", 0.25))
COAST_S = 0.15
GAME_OVER_TIMEOUT_S = 120
MENU_TIMEOUT_S = 10


def fly(game, seconds):
    """Turns and thrusts both ways for `seconds`, or until the game is over."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and game.high_scores() is None:
        for key, hold_s in PATTERN:
            game.key_down(key)
            time.sleep(hold_s)
            game.key_up(key)
            time.sleep(COAST_S)


def visit_settings(game):
    """Opens the menu, moves the turn-sensitivity slider with a click on its
    track, and goes back to the game."""
    outer = game.outer_size()
    game.focus()
    game.key("Escape")
    game.wait_for_picture(lambda shot: picture.options_menu_shown(shot, outer),
                          "the options menu", MENU_TIMEOUT_S)
    game.click(layout.options_button("Settings", outer))
    close = layout.settings_close_button(outer)
    game.wait_for_picture(lambda shot: picture.button_shown(shot, close), "the settings",
                          MENU_TIMEOUT_S)
    left, top, width, height = layout.settings_slider(outer)
    game.click((left, top, width // 3, height))
    game.click(close)
    game.wait_for_picture(lambda shot: picture.options_menu_shown(shot, outer),
                          "the options menu again", MENU_TIMEOUT_S)
    game.click(layout.options_button("Return to Game", outer))
    game.wait_for_picture(lambda shot: picture.options_menu_hidden(shot, outer),
                          "the options menu to close", MENU_TIMEOUT_S)


def play(game):
    game.confirm_name("Window")
    game.resize(*OPEN_FIELD)
    game.key_down("space")
    fly(game, JUMP_CHARGE_S)
    game.key("Return")
    visit_settings(game)
    fly(game, 3)
    game.key_up("space")
    # A window too small to miss the craft ends the game.
    game.resize(60, 60)
    wait_for(game.high_scores, lambda content: content and content.endswith(b"\r\n"),
             GAME_OVER_TIMEOUT_S, "the score line")
    game.resize(*layout.CLIENT_SIZE)
    time.sleep(1)
    game.focus()
    game.key("Escape")
    game.wait_for_picture(picture.options_menu_shown, "the options menu", MENU_TIMEOUT_S)
    game.click(layout.options_button("Exit"))


def main(binary, data_dir, demo_path):
    game = GameSession(binary, data_dir, arguments=["--record", "game.demo"])
    try:
        play(game)
        status = game.exit_status()
        if status != 0:
            sys.exit(f"the recording game ended with status {status}:\n{game.output()}")
        shutil.copyfile(os.path.join(game.workdir, "game.demo"), demo_path)
        print(f"{os.path.basename(demo_path)}: recorded in the real window")
        print(game.output(), end="")
    finally:
        game.close()


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
