"""The page on the devices players have beside a keyboard: a phone's touch
screen in portrait and in landscape, a gamepad, and a screen larger or
smaller than the field. Touches and pad presses reach the game as its keys:
a game recorded by touch replays natively."""

import os
import subprocess
import tempfile
import time
import unittest

# page_session puts the desktop's player's-eye helpers (tests/e2e) in reach.
from page_session import (BROWSER_TIMEOUT_S, FRAME_TIMER, PageTestCase,  # isort: skip
                          png_to_screenshot, storage_writes_completing)
import layout
from polling import wait_for
from screenshot import Screenshot
from seven_segments import POINTS_CELLS, read_lives, read_points
from test_cross_replay import native_replay, summary

# The form's key codes, as the timing log names them.
KEY_CODES = {"enter": 13, "escape": 27, "space": 32, "left": 37, "up": 38, "right": 39,
             "down": 40}
CONTROL_KEYS = {"Thrust": "up", "Reverse": "down", "Turn left": "left", "Turn right": "right",
                "Fire": "space", "Hyperspace": "enter", "Menu": "escape"}
# Phones as a browser's device emulation gives them, in CSS pixels.
PORTRAIT = {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True}
LANDSCAPE = {"width": 844, "height": 390, "deviceScaleFactor": 2, "mobile": True}
# A finger's target, at the least (the platforms' own guides say 44 to 48).
TOUCH_TARGET_PX = 44
# How long a tap that should have given the focus is waited for before the
# finger taps again.
RETAP_S = 1
# The first shot has left the craft by then, and no rock can be near it
# (test_page.py: SHOT_RISEN_FRAMES, ROCK_FREE_FRAMES).
HELD_FRAMES = 12
ROCK_FREE_FRAMES = 100
CRAFT_RADIUS_PX = 20


def field_rect_overlaps(a, b):
    return (a["left"] < b["right"] and b["left"] < a["right"] and
            a["top"] < b["bottom"] and b["top"] < a["bottom"])


def device_pixel(position, ratio):
    """The screen's pixel the page draws a field pixel on (Math.round)."""
    return int(position * ratio + 0.5)


def in_field_pixels(shot, ratio):
    """The device pixels' picture `shot` of the field as the field's own
    pixels, each read where the page draws it (Math.round of the position
    times the screen's pixels per field pixel): the desktop's readers then
    read it at any scale."""
    width, height = layout.CLIENT_SIZE

    def at(position, size):
        return min(size - 1, device_pixel(position, ratio))
    rgb = bytearray()
    for y in range(height):
        row = at(y, shot.height)
        for x in range(width):
            rgb += bytes(shot.pixel(at(x, shot.width), row))
    return Screenshot(width, height, bytes(rgb))


class Device:
    """A page visit driven as a device would: its screen's metrics, its
    fingers and its pads, through the browser's own emulation."""

    def __init__(self, page):
        self.page = page
        # The screen emulate() gives the page.
        self.metrics = None

    def cdp(self, command, arguments):
        return self.page.browser.execute_cdp_cmd(command, arguments)

    def emulate(self, metrics, touch):
        """The screen and, with `touch`, a touch screen for the page, which
        is loaded again to start on them. The new document may start on the
        browser's default width and get the screen's in a resize after; it
        is ready once its field is fitted to the emulated screen."""
        self.cdp("Emulation.setDeviceMetricsOverride", metrics)
        if touch:
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.page.reload()
        self.metrics = metrics
        self.settled()

    _RECTS_SCRIPT = """
        if (innerWidth !== arguments[0] || innerHeight !== arguments[1] ||
            !voidriftPage.fitted) {
          return null;
        }
        return arguments[2].map(function(css) {
          var box = document.querySelector(css);
          if (!box || box.offsetParent === null) { return null; }
          var r = box.getBoundingClientRect();
          return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
        });"""

    def settled(self, *css):
        """The places of the elements the selectors pick (None for one that
        does not show), read at one instant once the page has fitted its
        field to the emulated screen as it is now: never a mix of places
        from before and after a refit."""
        return wait_for(lambda: self.page.script(self._RECTS_SCRIPT, self.metrics["width"],
                                                 self.metrics["height"], list(css)),
                        lambda rects: rects is not None, BROWSER_TIMEOUT_S,
                        "the field fitted to the screen")

    def rect(self, css):
        return self.settled(css)[0]

    def control(self, name):
        return f'#vr-stage button[aria-label="{name}"]'

    def point(self, target):
        """The middle of a touch control named, of the element a CSS
        selector picks, or of a WebElement, in CSS pixels."""
        if not isinstance(target, str):
            rect = target.rect
            return rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2
        css = self.control(target) if target in [*CONTROL_KEYS, "Start"] else target
        rect = self.rect(css)
        if rect is None:
            raise AssertionError(f"{target} does not show")
        return (rect["left"] + rect["right"]) / 2, (rect["top"] + rect["bottom"]) / 2

    def touch(self, kind, *targets):
        """Fingers on the targets (see point), finger 0 on the first; a
        touchEnd or touchCancel lifts every finger."""
        points = [{"x": x, "y": y, "id": finger}
                  for finger, (x, y) in enumerate(self.point(target) for target in targets)]
        self.cdp("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, name):
        self.touch("touchStart", name)
        self.touch("touchEnd")

    def tap_to_focus(self, css):
        """Taps the element `css` picks until it has the focus: a tap that
        comes as the page starts may go unseen by the browser, as a
        player's would, and the player taps again."""
        tapped_at = None

        def focused():
            nonlocal tapped_at
            if self.page.script("return document.activeElement === "
                                "document.querySelector(arguments[0])", css):
                return True
            if tapped_at is None or time.monotonic() - tapped_at >= RETAP_S:
                self.tap(css)
                tapped_at = time.monotonic()
            return False
        wait_for(focused, bool, BROWSER_TIMEOUT_S, f"{css} to take the focus")

    def keys_logged(self, since=0):
        """The key-downs and key-ups the game received, as (event, code),
        after the first `since`."""
        return [(event, int(code)) for _, event, code in self.page.timing_log()
                if event in ("keydown", "keyup")][since:]

    def wait_for_keys(self, since, wanted, what):
        """Waits for the game to have received the keys `wanted`, as
        (event, key name), in any order, after the first `since`."""
        expected = {(event, KEY_CODES[key]) for event, key in wanted}
        return wait_for(lambda: self.keys_logged(since),
                        lambda logged: expected <= set(logged), BROWSER_TIMEOUT_S, what)

    def field_shot(self):
        """The field as the screen shows it, scaled: the area it is shown in
        is the size it takes (the field's own element keeps its own size,
        scaled by a transform)."""
        return png_to_screenshot(self.page.element("#vr-area").screenshot_as_png)

    def ratio(self):
        """Screen pixels per field pixel."""
        return self.page.script("return voidriftPage.scale * window.devicePixelRatio")

# What fingers do, one touch event at a time, and each time "Reverse" is
# pressed and let go, and no other control is: the game's keys show it.
FINGER_CASES = [
    # A touch the browser cancels (a gesture, a call coming in) lets its key
    # go, as a lifted finger does.
    ("a cancelled touch", [("touchStart", "Reverse"), ("touchCancel",)]),
    ("a finger sliding off its control onto the field",
     [("touchStart", "Reverse"), ("touchMove", "#vr-area"), ("touchEnd",)]),
    # A finger that came down on the field holds no control: sliding onto
    # one presses nothing. "Reverse" tapped after it shows the page has
    # taken every move before.
    ("a finger sliding from the field onto a control",
     [("touchStart", "#vr-area"), ("touchMove", "Fire"), ("touchEnd",),
      ("touchStart", "Reverse"), ("touchEnd",)]),
]


class TouchTest(PageTestCase):
    def phone(self, metrics, query="?timing"):
        device = Device(self.visit(query))
        device.emulate(metrics, touch=True)
        return device

    def test_the_controls_show_beside_the_field_in_both_orientations(self):
        for orientation, metrics in (("portrait", PORTRAIT), ("landscape", LANDSCAPE)):
            with self.subTest(orientation):
                device = self.phone(metrics)
                names = [*CONTROL_KEYS, "Start"]
                field, *controls = device.settled("#vr-area",
                                                  *(device.control(name) for name in names))
                self.assertAlmostEqual((field["right"] - field["left"]) /
                                       (field["bottom"] - field["top"]),
                                       layout.CLIENT_SIZE[0] / layout.CLIENT_SIZE[1], places=2)
                for name, control in zip(names, controls):
                    self.assertIsNotNone(control, f"no \"{name}\" control")
                    self.assertFalse(field_rect_overlaps(control, field), f"\"{name}\" covers it")
                    self.assertGreaterEqual(control["bottom"] - control["top"], TOUCH_TARGET_PX)
                    self.assertTrue(0 <= control["left"] and control["right"] <= metrics["width"]
                                    and 0 <= control["top"] and
                                    control["bottom"] <= metrics["height"],
                                    f"\"{name}\" lies off the screen")
                    if orientation == "portrait":
                        self.assertGreaterEqual(control["top"], field["bottom"], name)
                    else:
                        self.assertTrue(control["right"] <= field["left"] or
                                        control["left"] >= field["right"], name)
                # "Start" is a finger's target for "That's my name!", which
                # the scaled field makes far smaller.
                device.tap("Start")
                device.page.wait_until_play_starts()

    def test_a_touch_game_plays_and_replays_natively(self):
        device = self.phone(LANDSCAPE, "?record&timing")
        page = device.page
        # The name box is a text box: a tap gives it the focus, and the
        # phone's keyboard types into it.
        device.tap_to_focus("#vr-game input[type=text]")
        page.type_text("Thumbs")
        self.assertEqual(page.ticks(FRAME_TIMER), [], "play began before Start")
        device.tap("Start")
        page.wait_until_play_starts()
        # The game's time stands still from the first frames of play until
        # the fingers are down, so that no rock has come near the craft when
        # the picture is read, however busy the machine.
        page.hold_clock()
        self.assertEqual(page.element("#vr-game input[type=text]").get_attribute("value"),
                         "Thumbs")
        wait_for(lambda: device.rect(device.control("Start")), lambda rect: rect is None,
                 BROWSER_TIMEOUT_S, "\"Start\" to go once play has started")

        ratio = device.ratio()
        centre_x, centre_y = (device_pixel(size, ratio) for size in layout.craft_centre())
        around_craft = (centre_x - CRAFT_RADIUS_PX, centre_y - CRAFT_RADIUS_PX,
                        2 * CRAFT_RADIUS_PX + 1, 2 * CRAFT_RADIUS_PX + 1)
        before = device.field_shot().white_pixels(around_craft)
        logged = len(device.keys_logged())
        device.touch("touchStart", "Thrust", "Turn left", "Fire")
        device.wait_for_keys(logged, [("keydown", "up"), ("keydown", "left"),
                                      ("keydown", "space")], "three fingers' keys down")
        page.release_clock()
        page.wait_for_frames(HELD_FRAMES, "frames with three fingers down")
        with page.clock_held():
            self.assertLess(page.frames(), ROCK_FREE_FRAMES, "looked at too late")
            shot = device.field_shot()
        self.assertNotEqual(before, shot.white_pixels(around_craft),
                            "the craft neither moved nor turned")
        # A shot is a dot, a filled square at least three screen pixels
        # across at this scale, where no outline fills one; the readouts'
        # corner, with the charge bar, is left out.
        hud_right, hud_bottom = (device_pixel(sum(pair), ratio) for pair in
                                 zip(layout.HUD_CORNER[:2], layout.HUD_CORNER[2:]))
        self.assertTrue(shot.dots((0, hud_bottom, shot.width, shot.height)) or
                        shot.dots((hud_right, 0, shot.width, hud_bottom)), "no shot fired")
        self.assertNotIn("keyup", [event for event, _ in device.keys_logged(logged)],
                         "a key went up while its finger was down")
        device.touch("touchEnd")
        device.wait_for_keys(logged, [("keyup", "up"), ("keyup", "left"), ("keyup", "space")],
                             "the keys up as the fingers lift")

        for what, steps in FINGER_CASES:
            with self.subTest(what):
                logged = len(device.keys_logged())
                for kind, *targets in steps:
                    device.touch(kind, *targets)
                wanted = [("keydown", "down"), ("keyup", "down")]
                device.wait_for_keys(logged, wanted, "Reverse held and let go")
                self.assertEqual(device.keys_logged(logged),
                                 [(event, KEY_CODES[key]) for event, key in wanted])

        device.tap("Menu")
        device.tap(page.button("Exit"))
        wait_for(page.output, lambda text: "score line:" in text, BROWSER_TIMEOUT_S,
                 "the recording's summary")
        recorded = summary(page.output())
        demo = page.recorded_demo()
        self.assertIsNotNone(demo, "no demo in the page's storage")
        replay = native_replay()
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "by-touch.demo")
            with open(path, "wb") as file:
                file.write(demo)
            result = subprocess.run([replay, path], capture_output=True, text=True, timeout=300)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(summary(result.stdout), recorded)


# A gamepad in the standard mapping, as the browser's Gamepad API hands it
# over: navigator.getGamepads gives the test's pad while it is plugged in.
GAMEPAD_SCRIPT = """
window.testPad = {index: 0, id: 'test pad', connected: true, mapping: 'standard',
                  axes: [0, 0, 0, 0],
                  buttons: Array.from({length: 17}, function() {
                    return {pressed: false, touched: false, value: 0};
                  })};
navigator.getGamepads = function() { return [testPad.connected ? testPad : null]; };
window.testPadEvent = function(type) {
  var event = new Event(type);
  Object.defineProperty(event, 'gamepad', {value: testPad});
  window.dispatchEvent(event);
};
testPadEvent('gamepadconnected');
"""
START_BUTTON = "testPad.buttons[9] = {pressed: %(on)s, value: %(on)s ? 1 : 0}"
# What the pad does, and the key it presses in play.
PAD_CASES = [
    ("bottom face button", "testPad.buttons[0] = {pressed: %(on)s, value: %(on)s ? 1 : 0}",
     "space"),
    ("right face button", "testPad.buttons[1] = {pressed: %(on)s, value: %(on)s ? 1 : 0}",
     "enter"),
    ("Start", START_BUTTON, "escape"),
    ("d-pad up", "testPad.buttons[12] = {pressed: %(on)s, value: %(on)s ? 1 : 0}", "up"),
    ("d-pad down", "testPad.buttons[13] = {pressed: %(on)s, value: %(on)s ? 1 : 0}", "down"),
    ("d-pad left", "testPad.buttons[14] = {pressed: %(on)s, value: %(on)s ? 1 : 0}", "left"),
    ("d-pad right", "testPad.buttons[15] = {pressed: %(on)s, value: %(on)s ? 1 : 0}", "right"),
    ("stick left", "testPad.axes[0] = %(on)s ? -1 : 0", "left"),
    ("stick right", "testPad.axes[0] = %(on)s ? 1 : 0", "right"),
    ("stick forward", "testPad.axes[1] = %(on)s ? -1 : 0", "up"),
    ("stick back", "testPad.axes[1] = %(on)s ? 1 : 0", "down"),
]


# A second pad, beside the first, at the next place in the browser's list.
SECOND_PAD_SCRIPT = """
window.testPad2 = {index: 1, id: 'second test pad', connected: true, mapping: 'standard',
                   axes: [0, 0, 0, 0],
                   buttons: Array.from({length: 17}, function() {
                     return {pressed: false, touched: false, value: 0};
                   })};
navigator.getGamepads = function() { return [testPad.connected ? testPad : null, testPad2]; };
"""
# The browser's storage holds back the end of every write from now on, and
# so the game's handler that waits for it, until the test lets it go:
# storageHeld counts the writes held.
HELD_STORAGE_SCRIPT = """
window.storageHeld = [];
window.releaseStorage = function() {
  storageHeld.splice(0).forEach(function(complete) { complete(); });
};
""" + storage_writes_completing("storageHeld.push(complete);")


def read_by_the_page(page):
    """Waits for the page to have read the pad as it is now: it reads pads
    once per animation frame, before a frame callback asked for later."""
    page.browser.execute_async_script(
        "var done = arguments[0]; requestAnimationFrame(function() { done(); });")


class GamepadTest(PageTestCase):
    def pad_player(self):
        """A page with the test's pad plugged in on the start screen, and the
        game started by the pad's Start; the pad's keys logged from there."""
        page = self.visit()
        device = Device(page)
        # The page listens for pads once its first picture is up.
        page.wait_until_shown()
        page.script(GAMEPAD_SCRIPT)
        page.script(START_BUTTON % {"on": "true"})
        page.wait_until_play_starts()
        page.script(START_BUTTON % {"on": "false"})
        return page, device

    def test_start_confirms_the_name_and_the_pad_plays_on(self):
        # Start, held from the name into play, clicks "That's my name!" once
        # and opens no menu; pressed again in play, it is Esc.
        page = self.visit()
        device = Device(page)
        # The page listens for pads once its first picture is up.
        page.wait_until_shown()
        page.script(GAMEPAD_SCRIPT)
        page.script(START_BUTTON % {"on": "true"})
        page.wait_until_play_starts()
        page.wait_for_frames(HELD_FRAMES, "frames with Start held")
        self.assertEqual(device.keys_logged(), [], "Start held into play pressed a key")
        with self.assertRaises(AssertionError):
            page.button("Exit")
        page.script(START_BUTTON % {"on": "false"})
        read_by_the_page(page)
        page.script(START_BUTTON % {"on": "true"})
        device.wait_for_keys(0, [("keydown", "escape")], "Start pressed again in play")
        wait_for(lambda: page.button("Exit"), bool, BROWSER_TIMEOUT_S, "the options menu")

    def test_buttons_and_stick_act_as_their_keys(self):
        page, device = self.pad_player()
        for what, change, key in PAD_CASES:
            with self.subTest(what):
                logged = len(device.keys_logged())
                page.script(change % {"on": "true"})
                device.wait_for_keys(logged, [("keydown", key)], f"{what} down")
                page.script(change % {"on": "false"})
                device.wait_for_keys(logged, [("keyup", key)], f"{what} up")
                self.assertEqual(device.keys_logged(logged),
                                 [("keydown", KEY_CODES[key]), ("keyup", KEY_CODES[key])])

    def test_a_pad_unplugged_lets_go_of_every_key_it_held(self):
        page, device = self.pad_player()
        logged = len(device.keys_logged())
        page.script("testPad.buttons[0] = {pressed: true, value: 1};"
                    " testPad.buttons[14] = {pressed: true, value: 1}; testPad.axes[1] = -1;")
        held = ["space", "left", "up"]
        device.wait_for_keys(logged, [("keydown", key) for key in held], "the pad's keys down")
        page.script("testPad.connected = false; testPadEvent('gamepaddisconnected');")
        device.wait_for_keys(logged, [("keyup", key) for key in held],
                             "every key up as the pad goes")


    def test_a_key_two_pads_hold_comes_up_when_the_last_lets_go(self):
        page, device = self.pad_player()
        page.script(SECOND_PAD_SCRIPT)
        logged = len(device.keys_logged())
        page.script("testPad.buttons[0] = {pressed: true, value: 1};")
        device.wait_for_keys(logged, [("keydown", "space")], "Fire down on the first pad")
        page.script("testPad2.buttons[0] = {pressed: true, value: 1};")
        read_by_the_page(page)
        page.script("testPad.buttons[0] = {pressed: false, value: 0};")
        read_by_the_page(page)
        self.assertEqual(device.keys_logged(logged), [("keydown", KEY_CODES["space"])],
                         "Fire came up while the second pad held it")
        page.script("testPad2.buttons[0] = {pressed: false, value: 0};")
        device.wait_for_keys(logged, [("keyup", "space")], "Fire up as the second pad lets go")
        self.assertEqual(device.keys_logged(logged),
                         [("keydown", KEY_CODES["space"]), ("keyup", KEY_CODES["space"])])

    def test_a_key_let_go_while_the_game_waits_for_the_storage_comes_up_after(self):
        # M keeps the sound's choice in the storage, and the game waits
        # for it; the pad lets go of Left meanwhile.
        page, device = self.pad_player()
        logged = len(device.keys_logged())
        page.script("testPad.buttons[14] = {pressed: true, value: 1};")
        device.wait_for_keys(logged, [("keydown", "left")], "Left down")
        page.script(HELD_STORAGE_SCRIPT)
        page.key("m")
        wait_for(lambda: page.script("return storageHeld.length"), bool, BROWSER_TIMEOUT_S,
                 "the game to wait for the storage")
        page.script("testPad.buttons[14] = {pressed: false, value: 0};")
        read_by_the_page(page)
        page.script("releaseStorage()")
        device.wait_for_keys(logged, [("keyup", "left")], "Left up once the storage has answered")
        self.assertEqual(device.keys_logged(logged),
                         [("keydown", KEY_CODES["left"]), ("keyup", KEY_CODES["left"])])


# The field at twice and at half its own size: the page's window scaled to
# hold it so, in CSS pixels, at one device pixel to a CSS pixel; and at its
# own size on a screen of one and a half device pixels to a CSS pixel, where
# every line falls between two device pixels unless it is placed on one.
SCALED = [
    ("twice", 2, {"width": 1500, "height": 1200, "deviceScaleFactor": 1, "mobile": False}),
    ("half", 0.5, {"width": 348, "height": 600, "deviceScaleFactor": 1, "mobile": False}),
    ("one and a half device pixels a CSS pixel", 1.5,
     {"width": 1000, "height": 800, "deviceScaleFactor": 1.5, "mobile": False}),
]
# A stroke is looked for this far either side of where it is drawn, in
# screen pixels.
STROKE_REACH = 1
# Darker than this, a pixel beside a stroke shows nothing of it.
DARK = 48
# The banner's title has this many strokes at the least that run straight
# across or down, clear of the others.
STRAIGHT_STROKES = 6


def frame_strokes(page):
    """The straight strokes the banner's frame draws on its own canvas, as
    field pixel lines (x1, y1, x2, y2) in the field."""
    return page.script("""
        var found = [];
        voidriftPage.surfaces.forEach(function(surface, index) {
          if (index < 0) { return; }
          var x = 0, y = 0;
          for (var at = voidriftPage.elements.get(index); at && at.id !== 'vr-game';
               at = at.offsetParent) {
            x += at.offsetLeft; y += at.offsetTop;
          }
          for (var i = 0; i < surface.lines.length; i += 4) {
            found.push([surface.lines[i] + x, surface.lines[i + 1] + y,
                        surface.lines[i + 2] + x, surface.lines[i + 3] + y]);
          }
        });
        return found;""")


def crossings(lines, ratio):
    """For each stroke straight across or down, clear of every other line by
    more than STROKE_REACH screen pixels where it is crossed half way along:
    the screen pixel it is crossed at and the direction across it."""
    def screen(position):
        return device_pixel(position, ratio)
    found = []
    for index, (x1, y1, x2, y2) in enumerate(lines):
        if x1 == x2 and y1 != y2:
            point, step = (screen(x1), screen((y1 + y2) / 2)), (1, 0)
        elif y1 == y2 and x1 != x2:
            point, step = (screen((x1 + x2) / 2), screen(y1)), (0, 1)
        else:
            continue
        reach = [(point[0] + step[0] * offset, point[1] + step[1] * offset)
                 for offset in range(-STROKE_REACH - 1, STROKE_REACH + 2)]

        def near(other):
            left, right = sorted((screen(other[0]), screen(other[2])))
            top, bottom = sorted((screen(other[1]), screen(other[3])))
            return any(left <= x <= right and top <= y <= bottom for x, y in reach)
        if not any(near(other) for other_index, other in enumerate(lines)
                   if other_index != index):
            found.append((point, step))
    return found


class ScalingTest(PageTestCase):
    def test_the_field_scales_with_readable_readouts_and_thin_lines(self):
        for what, scale, metrics in SCALED:
            with self.subTest(what):
                # The readouts are read with the game's time standing still:
                # no rock has come in over them, and the banner still shows.
                page = self.visit(hold_clock=True)
                device = Device(page)
                device.emulate(metrics, touch=False)
                ratio = device.ratio()
                self.assertAlmostEqual(ratio, scale, places=2)
                page.click("That's my name!")
                shot = wait_for(device.field_shot,
                                lambda shot: read_points(in_field_pixels(shot, ratio)) == "0000",
                                BROWSER_TIMEOUT_S, "the readouts")
                self.assertEqual(read_lives(in_field_pixels(shot, ratio)), "03")
                self.assertEqual((shot.width, shot.height),
                                 tuple(device_pixel(size, ratio) for size in layout.CLIENT_SIZE))
                # Each "0" cell's top stroke, crossed half way along it, and
                # its upper-left stroke, crossed half way down: one device
                # pixel thick.
                for left, top in POINTS_CELLS:
                    x = device_pixel(layout.to_pixels(left + 60), ratio)
                    y = device_pixel(layout.to_pixels(top), ratio)
                    self.assertEqual(shot.white_count((x, y - 3, 1, 7)), 1, (left, top))
                    x = device_pixel(layout.to_pixels(left), ratio)
                    y = device_pixel(layout.to_pixels(top + 60), ratio)
                    self.assertEqual(shot.white_count((x - 3, y, 7, 1)), 1, (left, top))
                # The banner's title, which its frame draws on a canvas of
                # its own inside the scaled field: each straight stroke one
                # screen pixel thin where it is crossed (on the pixel the
                # form's canvas would draw it on, or one beside it: the
                # browser places the field's two canvases each on whole
                # pixels of its own), the pixels either side dark, not a
                # resampled smear over two.
                strokes = crossings(frame_strokes(page), ratio)
                self.assertGreaterEqual(len(strokes), STRAIGHT_STROKES)
                for (x, y), (dx, dy) in strokes:
                    def at(offset):
                        return x + dx * offset, y + dy * offset
                    across = [shot.pixel(*at(offset))
                              for offset in range(-STROKE_REACH - 1, STROKE_REACH + 2)]
                    lit = [offset for offset in range(-STROKE_REACH, STROKE_REACH + 1)
                           if shot.is_white(*at(offset))]
                    self.assertEqual(len(lit), 1, (x, y, across))
                    self.assertTrue(all(max(shot.pixel(*at(lit[0] + side))) < DARK
                                        for side in (-1, 1)), (x, y, across))

    def test_full_screen_scales_the_field_to_the_screen_and_back(self):
        # A window too small for the field at its own size; the screen
        # (headless Chromium's is 800 x 600) holds it whole.
        page = self.visit()
        page.browser.set_window_size(480, 420)
        button = page.element("#vr-full-screen")
        # The page's state, the window's size and the places of the field
        # and the bar, all read at one instant, once the field is fitted to
        # the window as it is then.
        state = """
            if (!voidriftPage.fitted) { return null; }
            var place = function(id) {
              var r = document.getElementById(id).getBoundingClientRect();
              return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
            };
            return {full: !!document.fullscreenElement, width: innerWidth,
                    height: innerHeight, screen: screen.width, scale: voidriftPage.scale,
                    caption: document.getElementById('vr-full-screen').textContent,
                    field: place('vr-area'), bar: place('vr-bar')};"""

        def fitted(accept, what):
            return wait_for(lambda: page.script(state),
                            lambda now: now is not None and accept(now), BROWSER_TIMEOUT_S, what)
        windowed = fitted(lambda now: now["scale"] < 1, "the field fitted to the small window")

        # The browser enters or leaves full screen, then tells the page and
        # resizes its window at frames of its own, maybe by steps: the page
        # has answered once its button says so and the window is the
        # screen's, or the one it had.
        for full in (True, False):
            with self.subTest("entered" if full else "left"):
                button.click()
                caption = "Leave full screen" if full else "Full screen"
                now = fitted(lambda now: now["full"] == full and now["caption"] == caption and
                             (now["width"] == now["screen"] if full else
                              (now["width"], now["height"]) ==
                              (windowed["width"], windowed["height"])),
                             "full screen entered" if full else "left")
                width, height, scale = now["width"], now["height"], now["scale"]
                field, bar = now["field"], now["bar"]
                self.assertLessEqual(bar["bottom"], height)
                self.assertLessEqual(field["right"] - field["left"], width)
                self.assertAlmostEqual(field["right"] - field["left"],
                                       layout.CLIENT_SIZE[0] * scale, delta=1)
                if full:
                    # As large as the screen holds it, by whole times.
                    self.assertEqual(scale, int(scale))
                    self.assertGreater(scale, windowed["scale"])
                    bigger = [size * (scale + 1) for size in layout.CLIENT_SIZE]
                    self.assertTrue(bigger[0] > width or
                                    bigger[1] + bar["bottom"] - field["bottom"] > height)
                else:
                    self.assertEqual(scale, windowed["scale"])


if __name__ == "__main__":
    unittest.main()
