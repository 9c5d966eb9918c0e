"""The game's page in headless Chromium, played as a player plays it: what
the desktop's player's-eye tests check, in a browser."""

import os
import re
import unittest

# page_session puts the desktop's player's-eye helpers (tests/e2e) in reach.
from page_session import (BROWSER_TIMEOUT_S, FRAME_TIMER, FRAMES_PER_SECOND,  # isort: skip
                          FRAME_RATE_TIMER, GAME_OVER_FRAMES, PICTURE_FRAMES, STALL_S,
                          PageTestCase, TickCount, play_to_game_over)
import layout
import picture
from polling import wait_for, wait_within
from seven_segments import misread_cells, read_lives, read_points

SCORE_LINE = re.compile(rb"^Pip Ok,(\d+):\r\n$")
FRAME_RATE_TITLE = re.compile(r"^Voidrift II running @ (\d+) FPS$")
# A shot every 400 ms while Space is held, at the 64 Hz ticks: 26 frames
# apart when the page keeps up, fewer when it cannot.
SHOT_GAP_MIN_US = 400_000
TICK_US = 15_625
SHOT_GAP_FRAMES = 26
SHOTS_WATCHED = 5
# The first shot leaves the craft's middle at 40 twips a frame and shows
# above its nose 7 frames later; the next follows within 26 frames. Rocks
# come in from the edges at 5 to 15 twips a frame: the first shot can meet
# one no sooner than 66 frames into play, and the rock it halves, flying off
# at up to 40 twips a frame, cannot reach a shot fired in the 33 frames
# before frame 100. Until then a shot is always above the craft, drawn
# within the last 3 frames.
SHOT_RISEN_FRAMES = 12
ROCK_FREE_FRAMES = 100
BAR_BLINK_TIMER = "Flash_timer"
# The banner hides itself on its own timer, 2.5 s into the game's time:
# 160 frames when the page keeps up, fewer when it cannot.
BANNER_FRAMES = 4 * FRAMES_PER_SECOND


def pixels_but_the_charge_bar(shot):
    """The white pixels of the picture outside the band where the hyperspace
    charge bar lies, as long as its charge, from 2640 twips across and 120
    to 375 twips down."""
    left, top, width, height = layout.rect(2640, 105, 10185 - 2640, 285)
    return [(x, y) for x, y in shot.white_pixels((0, 0, shot.width, shot.height))
            if not (left <= x < left + width and top <= y < top + height)]


def frame_rate(title):
    match = FRAME_RATE_TITLE.match(title)
    return int(match.group(1)) if match else None


class StartScreenTest(PageTestCase):
    def test_banner_and_name_frame_show(self):
        # The banner hides itself 2.5 s into the game's time, sooner than a
        # busy machine may get round to a picture: the game's clock stands
        # at its start while the test looks. Nor has the frame-rate timer
        # put its reading in the title then.
        page = self.visit(hold_clock=True)
        self.assertEqual(page.title(), "Voidrift II")
        shot = page.wait_for_picture(lambda shot: shot.white_count(layout.BANNER) > 200,
                                     "the banner's lettering")
        self.assertTrue(picture.name_button_shown(shot), "no \"That's my name!\" button")
        self.assertGreater(shot.white_count(layout.name_frame_caption()), 30,
                           "no \"Enter your name:\" caption")

    def test_typed_name_reaches_the_box_and_starts_play(self):
        # The game's clock stands still until play has begun, so that its
        # first picture shows before any rock is drawn (below).
        page = self.visit(hold_clock=True)
        # The box starts focused with "placeholder" selected: typing
        # replaces it. P and Space reach the game's keys too, as on the
        # desktop, and still type into the box: each P opens or closes the
        # options menu, so two leave it closed.
        page.type_text("Pip Ok")
        self.assertEqual(page.element("#vr-game input[type=text]").get_attribute("value"),
                         "Pip Ok")
        self.assertIn(("keydown", "80"), [(event, argument)
                                          for _, event, argument in page.timing_log()])
        self.assertEqual(page.ticks(FRAME_TIMER), [], "play began before the click")
        page.click("That's my name!")
        # Play has begun and no frame has ticked: no rock is drawn yet, and
        # none lies over a readout cell, as rocks coming in over the top
        # edge soon do.
        shot = page.wait_for_picture(
            lambda shot: not picture.name_button_shown(shot) and
            shot.white_count(layout.HUD_CORNER) > 0, "the name frame to give way to play")
        self.assertEqual((read_points(shot), read_lives(shot)), ("0000", "03"))
        page.release_clock()
        page.wait_until_play_starts()
        # The frame-rate timer's first reading, half a second into the
        # game's time, counts the frames played since.
        title = page.wait_in_play(page.title, lambda title: frame_rate(title) is not None,
                                  PICTURE_FRAMES, "the frame rate in the title")
        self.assertGreater(frame_rate(title), 0, title)


# Waiting for a name, the page's work is the start screen's: its particles
# at 25 frames a second, the frame-rate timer, the browser's sound queue.
# That costs about 1 % of a core; a page spinning in a loop costs all of one.
IDLE_STRETCH_TICKS = 16
IDLE_CORE_SHARE = 0.1
# Each time-out the page sets wakes it. Waiting for a name, the game's
# timers ask for about as many as they tick; the page's clock woken at once
# over and over asks for one every 4 ms, which the browser's own limit on
# time-outs set from time-outs keeps to a few per cent of a core.
TIME_OUTS_PER_TICK = 2

# Counts the time-outs the page sets, from before its own scripts run.
COUNT_TIME_OUTS_SCRIPT = """
(function() {
  var setTimeout = window.setTimeout;
  window.voidriftTestTimeOuts = 0;
  window.setTimeout = function() {
    ++window.voidriftTestTimeOuts;
    return setTimeout.apply(this, arguments);
  };
})();
"""
IDLE_READING_SCRIPT = """
var ticks = 0;
voidriftPage.timingLog.forEach(function(line) {
  if (line.split(' ')[1] === 'tick') { ++ticks; }
});
return [voidriftTestTimeOuts, ticks];"""


def processes_under(pid):
    """`pid` and every process it started, and they started, and so on."""
    found = [pid]
    try:
        threads = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return found
    for thread in threads:
        try:
            with open(f"/proc/{pid}/task/{thread}/children") as children:
                found += [process for child in children.read().split()
                          for process in processes_under(int(child))]
        except OSError:
            pass
    return found


def renderers_processor_s(browser):
    """The processor time, in seconds, the browser's renderers (the
    processes that run its pages' scripts, layout and painting) have had:
    time on a processor, which a busy machine does not stretch."""
    total = 0
    for pid in processes_under(browser.service.process.pid):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as command:
                if b"--type=renderer" not in command.read():
                    continue
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        # utime and stime, every thread's, in clock ticks.
        total += int(fields[11]) + int(fields[12])
    return total / os.sysconf("SC_CLK_TCK")


class IdleTest(PageTestCase):
    def test_the_page_idles_while_it_waits_for_a_name(self):
        page = self.visit()
        page.add_script_to_every_page(COUNT_TIME_OUTS_SCRIPT)
        page.reload()
        # A stretch of the game's own time, read from its frame-rate timer,
        # which ticks every half second of it: a busy machine leaves the
        # page less of the processors, never more. The readings are few, so
        # that the test's own calls into the page cost little of it.
        half_seconds = TickCount(page, FRAME_RATE_TIMER)
        wait_within(half_seconds, lambda count: count >= 1, half_seconds, 2,
                    "the frame-rate timer's first tick", interval_s=0.5, stall_s=STALL_S)
        start = half_seconds()
        processor_before = renderers_processor_s(page.browser)
        time_outs_before, ticks_before = page.script(IDLE_READING_SCRIPT)
        end = wait_within(half_seconds, lambda count: count >= start + IDLE_STRETCH_TICKS,
                          half_seconds, IDLE_STRETCH_TICKS + 2, "the stretch of waiting",
                          interval_s=0.5, stall_s=STALL_S)
        time_outs, ticks = page.script(IDLE_READING_SCRIPT)
        processor = renderers_processor_s(page.browser) - processor_before
        seconds = (end - start) / 2
        self.assertLess(processor / seconds, IDLE_CORE_SHARE,
                        f"{processor:.2f} s of processor time in {seconds} s of the game's")
        self.assertEqual(page.ticks(FRAME_TIMER), [], "play began without a name")
        time_outs -= time_outs_before
        ticks -= ticks_before
        self.assertGreater(ticks, 0)
        self.assertLessEqual(time_outs, TIME_OUTS_PER_TICK * ticks,
                             f"{time_outs} time-outs for {ticks} ticks in {seconds} s")


class PlayTest(PageTestCase):
    def test_held_space_fires_a_shot_every_400_ms(self):
        page = self.visit()
        page.confirm_name("Ada")
        page.key_down("space")
        try:
            # The shot is read with the game's time held, where no rock can
            # have come near it yet (ROCK_FREE_FRAMES), however long the
            # picture takes.
            fired = page.frames()
            page.wait_for_frames(SHOT_RISEN_FRAMES, "the first shot to rise above the craft")
            with page.clock_held():
                # A tick due as the clock stopped may still come.
                self.assertLess(page.frames(), ROCK_FREE_FRAMES,
                                f"the shot fired after frame {fired} was looked for too late")
                page.wait_for_picture(lambda shot: shot.dots(layout.above_craft()),
                                      "a shot above the craft")
            page.wait_in_play(lambda: len(page.ticks("fire_timer")), lambda n: n > SHOTS_WATCHED,
                              (SHOTS_WATCHED + 2) * SHOT_GAP_FRAMES, "shots while Space is held")
        finally:
            page.key_up("space")
        # On the game's clock, whatever a busy machine does to the page's
        # promptness: the gate reopens 400 ms after a shot, and the next
        # shot goes at the next 64 Hz tick, at most a tick later. A wake-up
        # late by a whole tick or more restarts the ticks from the wake-up,
        # as on the desktop: a gap may then grow by what the machine added,
        # which shows as frame ticks further apart than a tick, and never
        # shrink below 400 ms.
        gates = page.due_instants("fire_timer")
        frames = page.due_instants(FRAME_TIMER)
        for earlier, later in zip(gates, gates[1:]):
            added = sum(max(0, after - before - TICK_US)
                        for before, after in zip(frames, frames[1:]) if earlier < after <= later)
            with self.subTest(gap_from_us=earlier):
                self.assertGreaterEqual(later - earlier, SHOT_GAP_MIN_US)
                self.assertLessEqual(later - earlier - added, SHOT_GAP_MIN_US + TICK_US,
                                     f"{later - earlier} us, of which the machine added {added}")

    def test_escape_opens_the_menu_whose_buttons_work(self):
        BAR_BLINK_TIMER = "Flash_timer"
# The banner hides itself on its own timer, paused or not: it is
        # seen with the game's clock held at the start, then waited for to
        # go, so that nothing but the game's pause decides what moves.
        page = self.visit(hold_clock=True)
        banner_art = page.wait_for_picture(lambda shot: shot.white_count(layout.BANNER) > 200,
                                           "the banner's lettering").white_pixels(layout.BANNER)
        page.release_clock()
        page.confirm_name("Ada")
        page.wait_for_picture(lambda shot: not all(shot.is_white(*p) for p in banner_art),
                              "the banner to hide itself", BANNER_FRAMES)
        page.key("escape")
        blinks = TickCount(page, BAR_BLINK_TIMER)
        blinked = blinks()
        paused = page.wait_for_picture(
            lambda shot: picture.options_menu_shown(shot) and
            picture.label_shown(shot, layout.paused_label()), "the options menu and \"Paused\"",
            PICTURE_FRAMES)
        page.wait_for_frames(32, "half a second of frame ticks")
        still = page.screenshot()
        # The hyperspace bar blinks, paused or not, once a jump's charge is
        # there, 25 s into play: a busy machine may take that long to get
        # here. The timing log, read after the picture, tells.
        if blinks() == blinked:
            self.assertTrue(still.same_as(paused), "the picture moved while paused")
        else:
            self.assertEqual(pixels_but_the_charge_bar(still), pixels_but_the_charge_bar(paused),
                             "the picture moved while paused, the blinking bar aside")
        for opener, close_button, close_caption in [
                ("Help", layout.help_close_button(), "Main Menu"),
                ("Settings", layout.settings_close_button(), "Return to Main Menu")]:
            with self.subTest(opener=opener):
                page.click(opener)
                page.wait_for_picture(lambda shot: picture.button_shown(shot, close_button),
                                      f"the {opener} frame", PICTURE_FRAMES)
                if opener == "Settings":
                    self.assertTrue(page.element("#vr-game input[type=range]").is_displayed())
                page.click(close_caption)
                page.wait_for_picture(
                    lambda shot: not picture.button_shown(shot, close_button) and
                    picture.options_menu_shown(shot), f"the {opener} frame to give way",
                    PICTURE_FRAMES)
        page.click("Return to Game")
        page.wait_for_picture(
            lambda shot: picture.options_menu_hidden(shot) and
            picture.label_hidden(shot, layout.paused_label()), "the menu and \"Paused\" to go",
            PICTURE_FRAMES)
        moving = page.screenshot()
        page.wait_for_picture(lambda shot: not shot.same_as(moving), "the rocks to move on",
                              PICTURE_FRAMES)

    def test_focus_loss_releases_a_held_key(self):
        page = self.visit()
        page.confirm_name("Ada")

        def logged(kind):
            return lambda log: any(e == kind and a == "37" for _, e, a in log)
        page.key_down("left")
        page.wait_in_play(page.timing_log, logged("keydown"), PICTURE_FRAMES,
                          "Left to reach the game")
        # Another tab takes the focus; the key is still down on the keyboard.
        game_tab = page.browser.current_window_handle
        page.browser.switch_to.new_window("tab")
        page.browser.switch_to.window(game_tab)
        page.wait_in_play(page.timing_log, logged("keyup"), PICTURE_FRAMES,
                          "a key-up for Left")


class GameOverTest(PageTestCase):
    def test_the_score_is_kept_across_a_reload(self):
        page = self.visit()
        page.confirm_name("Pip Ok")
        saved = play_to_game_over(page)
        match = SCORE_LINE.match(saved)
        self.assertIsNotNone(match, f"highscores.txt holds {saved!r}")
        score = int(match.group(1))
        shot = page.wait_for_picture(
            lambda shot: picture.label_shown(shot, layout.GAME_OVER_LABEL), "\"GAME OVER\"")
        # A rock may lie over a readout cell at the end of a live game; the
        # end of a golden demo, where none is left to chance, is read in
        # full by test_cross_replay.
        self.assertEqual(misread_cells(shot, f"{score:04d}", "00"), [])
        page.reload()
        self.assertEqual(page.read_file("highscores.txt"), saved, "the score did not survive")

    def test_settings_at_game_over_shows_paused_over_game_over(self):
        page = self.visit()
        page.confirm_name("Ada")
        paused = layout.status_label(layout.PAUSED_SIZE)
        game_over = layout.status_label(layout.GAME_OVER_SIZE)
        # "Paused" alone, where the menu's second opening puts it and where
        # it goes again at game over (tests/e2e/test_game_over.py).
        for _ in range(2):
            page.key("escape")
            page.wait_for_picture(picture.options_menu_shown, "the menu", PICTURE_FRAMES)
            page.key("escape")
            page.wait_for_picture(picture.options_menu_hidden, "the menu to close",
                                  PICTURE_FRAMES)
        page.key("escape")
        paused_alone = page.wait_for_picture(
            lambda shot: picture.options_menu_shown(shot) and picture.label_shown(shot, paused),
            "\"Paused\" over the menu", PICTURE_FRAMES)
        page.key("escape")
        page.wait_for_picture(picture.options_menu_hidden, "the menu to close", PICTURE_FRAMES)

        play_to_game_over(page)
        page.key("escape")
        game_over_alone = page.wait_for_picture(
            lambda shot: picture.options_menu_shown(shot) and
            picture.label_shown(shot, game_over), "\"GAME OVER\" over the menu")
        page.click("Settings")
        together = page.wait_for_picture(
            lambda shot: picture.button_shown(shot, layout.settings_close_button()),
            "the settings frame")

        kept = picture.status_strokes_kept(paused_alone, game_over_alone, together)
        for name, (strokes, share) in kept.items():
            with self.subTest(label=name):
                self.assertGreater(strokes, picture.LABEL_SHOWN_PIXELS, f"{name} alone")
                self.assertGreaterEqual(share, picture.STROKES_KEPT,
                                        f"{name} keeps {share:.0%} of its {strokes} pixels")

    def test_exit_ends_the_game_and_offers_a_new_one(self):
        page = self.visit()
        page.confirm_name("Ada")
        page.key("escape")
        page.wait_for_picture(picture.options_menu_shown, "the options menu", PICTURE_FRAMES)
        page.click("Exit")
        # The game has unloaded: nothing ticks any more.
        wait_for(lambda: page.element("#vr-ended").is_displayed(), bool, BROWSER_TIMEOUT_S,
                 "the end note")
        frames = len(page.ticks(FRAME_TIMER))
        page.element("#vr-new-game").click()
        page.wait_until_started()
        self.assertLessEqual(len(page.ticks(FRAME_TIMER)), frames)


class StorageRefusedTest(PageTestCase):
    def test_a_score_the_browser_will_not_keep_gets_the_games_message(self):
        page = self.visit()
        # A browser that refuses the site its storage, as a private window
        # or a full quota does.
        page.add_script_to_every_page("""
            Object.defineProperty(window, 'indexedDB', {value: {open: function() {
              throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            }}});""")
        page.reload()
        self.assertIn("keeps no files", page.element("#vr-status").text)
        page.confirm_name("Ada")
        page.key_down("up")
        try:
            text = page.wait_in_play(page.dialog_text, lambda text: text is not None,
                                     GAME_OVER_FRAMES, "a message at game over")
        finally:
            page.key_up("up")
        self.assertIn("highscores.txt", text)
        page.element("#vr-dialog-ok").click()
        page.wait_for_picture(lambda shot: picture.label_shown(shot, layout.GAME_OVER_LABEL),
                              "the game to stay on its game-over screen")


class ShapeFileTest(PageTestCase):
    def test_an_empty_ship_file_gets_its_message_in_a_dialog(self):
        page = self.visit()
        # "Load shapes..." refuses it; an earlier page may have kept it.
        page.keep_file("ship.txt", b"")
        page.reload()
        text = wait_for(page.dialog_text, lambda text: text is not None, BROWSER_TIMEOUT_S,
                        "a message dialog")
        self.assertIn("ship.txt", text)
        # The game waits on the dialog, as on the desktop, and starts once it
        # is closed.
        self.assertEqual(page.ticks(FRAME_TIMER), [])
        page.element("#vr-dialog-ok").click()
        wait_for(page.dialog_text, lambda text: text is None, BROWSER_TIMEOUT_S,
                 "the dialog to close")
        # The player's file stays theirs: the shipped one never replaces it.
        self.assertEqual(page.read_file("ship.txt"), b"")
        page.confirm_name("Ada")


if __name__ == "__main__":
    unittest.main()
