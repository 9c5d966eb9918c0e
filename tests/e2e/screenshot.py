"""A window's picture, taken with ImageMagick's import, and what a player
would see in it: white strokes, dots, button faces."""

import subprocess

WHITE_THRESHOLD = 200
_BRIGHT = bytes(1 if value >= WHITE_THRESHOLD else 0 for value in range(256))


class Screenshot:
    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self._rgb = rgb

    @classmethod
    def of_window(cls, window_id, env):
        """The window's content, or None while X cannot read it (it is being
        mapped, resized or destroyed): callers poll."""
        result = subprocess.run(
            ["import", "-silent", "-window", str(window_id), "-depth", "8", "ppm:-"],
            env=env, capture_output=True, timeout=20)
        if result.returncode != 0 or not result.stdout.startswith(b"P6"):
            return None
        return cls.from_ppm(result.stdout)

    @classmethod
    def from_ppm(cls, data):
        # P6 <width> <height> <maxval> and one whitespace byte, then RGB bytes.
        fields = []
        position = 2
        while len(fields) < 3:
            while data[position:position + 1].isspace():
                position += 1
            start = position
            while not data[position:position + 1].isspace():
                position += 1
            fields.append(int(data[start:position]))
        width, height, maxval = fields
        if maxval != 255:
            raise ValueError(f"expected 8-bit samples, got maxval {maxval}")
        pixels = data[position + 1:position + 1 + 3 * width * height]
        return cls(width, height, pixels)

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self._rgb[offset:offset + 3])

    def is_white(self, x, y):
        inside = 0 <= x < self.width and 0 <= y < self.height
        return inside and min(self.pixel(x, y)) >= WHITE_THRESHOLD

    def white_count(self, rect):
        left, top, width, height = self._clip(rect)
        count = 0
        for y in range(top, top + height):
            start = 3 * (y * self.width + left)
            row = self._rgb[start:start + 3 * width]
            # One byte per pixel and channel, 1 where the channel is bright;
            # a pixel is white where all three are.
            lit = -1
            for channel in range(3):
                lit &= int.from_bytes(row[channel::3].translate(_BRIGHT), "big")
            count += lit.bit_count()
        return count

    def white_pixels(self, rect):
        left, top, width, height = self._clip(rect)
        return [(x, y) for y in range(top, top + height) for x in range(left, left + width)
                if self.is_white(x, y)]

    def is_button_face(self, x, y):
        """The dark grey of a push button: neither the black background nor
        a white stroke."""
        red, green, blue = self.pixel(x, y)
        return 25 <= red <= 110 and abs(red - green) < 12 and abs(red - blue) < 12

    def dots(self, rect):
        """Centres of the 3 x 3 white squares plotted for shots and debris
        inside `rect`. Outlines are one pixel wide, so they never fill one."""
        left, top, width, height = self._clip(rect)
        found = []
        for y in range(top + 1, top + height - 1):
            for x in range(left + 1, left + width - 1):
                if all(self.is_white(x + dx, y + dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                    found.append((x, y))
        return found

    def same_as(self, other):
        return (self.width, self.height, self._rgb) == (other.width, other.height, other._rgb)

    def _clip(self, rect):
        left, top, width, height = rect
        right = min(left + width, self.width)
        bottom = min(top + height, self.height)
        left = max(left, 0)
        top = max(top, 0)
        return left, top, max(right - left, 0), max(bottom - top, 0)
