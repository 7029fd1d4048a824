# SPDX-License-Identifier: MIT
"""A tiny anti-aliased rasteriser and PNG writer (standard library only) for the program's images.

Shapes are unions of even-odd polygons drawn into a supersampled mask; each mask is then painted
onto an RGBA canvas with a flat colour or a colour function, by its per-pixel coverage.
"""
import math
import struct
import zlib


class Mask:
    """A set of subpixels of a canvas; shapes add to it or cut from it."""

    def __init__(self, canvas):
        self.canvas = canvas
        self.bits = bytearray(canvas.sub * canvas.sub)

    def _spans(self, contours):
        ss, n = self.canvas.ss, self.canvas.sub
        edges = []
        for pts in contours:
            for i, (x0, y0) in enumerate(pts):
                x1, y1 = pts[(i + 1) % len(pts)]
                if y0 != y1:
                    edges.append((x0, y0, x1, y1))
        for row in range(n):
            yc = (row + 0.5) / ss
            xs = []
            for x0, y0, x1, y1 in edges:
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                a = max(0, math.ceil(xs[k] * ss - 0.5))
                b = min(n, math.ceil(xs[k + 1] * ss - 0.5))
                if b > a:
                    yield row, a, b

    def poly(self, *contours, cut=False):
        n = self.canvas.sub
        value = 0 if cut else 1
        for row, a, b in self._spans(contours):
            self.bits[row * n + a:row * n + b] = bytes([value]) * (b - a)
        return self

    def rect(self, x0, y0, x1, y1, cut=False):
        return self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], cut=cut)

    def rrect(self, x0, y0, x1, y1, r, cut=False):
        return self.poly(rounded_rect(x0, y0, x1, y1, r), cut=cut)

    def ellipse(self, cx, cy, rx, ry=None, cut=False):
        return self.poly(ellipse(cx, cy, rx, rx if ry is None else ry), cut=cut)

    def line(self, x0, y0, x1, y1, width, cut=False, extend=0.0):
        """A straight band of the given width; `extend` lengthens it at both ends (square caps)."""
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        x0, y0, x1, y1 = x0 - ux * extend, y0 - uy * extend, x1 + ux * extend, y1 + uy * extend
        nx, ny = -uy * width / 2, ux * width / 2
        return self.poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], cut=cut)

    def stroke(self, pts, width, closed=True):
        """Outline of a polyline with square joins (clean for right angles)."""
        count = len(pts) if closed else len(pts) - 1
        for i in range(count):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
            self.line(x0, y0, x1, y1, width, extend=width / 2)
        return self

    def minus(self, other):
        self.bits = bytearray(a & (1 - b) for a, b in zip(self.bits, other.bits))
        return self

    def coverage(self):
        ss, n, size = self.canvas.ss, self.canvas.sub, self.canvas.size
        area = ss * ss
        cover = [0.0] * (size * size)
        for py in range(size):
            for sy in range(ss):
                base = (py * ss + sy) * n
                row = self.bits[base:base + n]
                if not any(row):
                    continue
                for px in range(size):
                    count = sum(row[px * ss:(px + 1) * ss])
                    if count:
                        cover[py * size + px] += count / area
        return cover


class Canvas:
    def __init__(self, size, ss=None):
        self.size = size
        self.ss = ss if ss else max(4, min(16, 1024 // size))
        self.sub = size * self.ss
        self.pixels = [(0.0, 0.0, 0.0, 0.0)] * (size * size)

    def mask(self):
        return Mask(self)

    def fill(self, mask, colour):
        """Paints the mask with a colour tuple (r, g, b[, a]) or a function of the pixel centre."""
        cover = mask.coverage()
        size = self.size
        for i, c in enumerate(cover):
            if c <= 0:
                continue
            x, y = i % size + 0.5, i // size + 0.5
            rgba = colour(x, y) if callable(colour) else colour
            r, g, b = (v / 255 for v in rgba[:3])
            a = (rgba[3] / 255 if len(rgba) > 3 else 1.0) * min(1.0, c)
            dr, dg, db, da = self.pixels[i]
            out_a = a + da * (1 - a)
            if out_a <= 0:
                continue
            mix = lambda s, d: (s * a + d * da * (1 - a)) / out_a
            self.pixels[i] = (mix(r, dr), mix(g, dg), mix(b, db), out_a)

    def map_pixels(self, fn):
        self.pixels = [fn(p) for p in self.pixels]

    def png(self):
        rows = bytearray()
        for y in range(self.size):
            rows.append(0)
            for r, g, b, a in self.pixels[y * self.size:(y + 1) * self.size]:
                rows += bytes(round(max(0.0, min(1.0, v)) * 255) for v in (r, g, b, a))
        chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                chunk(b"IEND", b""))

    def save(self, path):
        with open(path, "wb") as out:
            out.write(self.png())


def rounded_rect(x0, y0, x1, y1, r, steps=8):
    if r <= 0:
        return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    pts = []
    for cx, cy, start in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for k in range(steps + 1):
            t = math.radians(start + 90 * k / steps)
            pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return pts


def ellipse(cx, cy, rx, ry, steps=64):
    return [(cx + rx * math.cos(2 * math.pi * k / steps), cy + ry * math.sin(2 * math.pi * k / steps))
            for k in range(steps)]


def hex_colour(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def vertical(top, bottom, y0, y1):
    """A colour function: a vertical gradient from `top` at y0 to `bottom` at y1."""
    top, bottom = hex_colour(top), hex_colour(bottom)

    def colour(_x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))

    return colour
