#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the toolbar and menu images (16 x 16) and the program icon. Run from anywhere:

    python3 resources/generate_images.py

Writes resources/images/*.png and resources/icons/voduvi-*.png. Standard library only, so the
output is the same on every machine.
"""
import math
import os

from raster import Canvas, hex_colour, vertical

HERE = os.path.dirname(os.path.abspath(__file__))

# One palette for every image, so the toolbar reads as one family.
OUTLINE_BLUE, BLUE, LIGHT_BLUE, PALE_BLUE = "#1f4a87", "#3465a4", "#729fcf", "#dbe7f6"
OUTLINE_YELLOW, YELLOW, LIGHT_YELLOW = "#8f6b00", "#e8c22c", "#fce97f"
RED, DARK_RED, GREEN, DARK_GREEN = "#d83a2e", "#9d1c12", "#5fae1e", "#3a7510"
GREY_DARK, GREY, GREY_LIGHT, PAPER = "#4f5355", "#888a85", "#d3d7cf", "#ffffff"
BROWN_DARK, BROWN, BROWN_LIGHT = "#6b4209", "#b27a2c", "#d9a960"


def framed_rect(c, x0, y0, x1, y1, outline, fill, radius=0.0):
    c.fill(c.mask().rrect(x0, y0, x1, y1, radius), hex_colour(outline))
    c.fill(c.mask().rrect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, max(0.0, radius - 1)), fill)


def text_lines(c, x0, x1, ys, colour, ragged=()):
    for i, y in enumerate(ys):
        end = x1 - (ragged[i] if i < len(ragged) else 0)
        c.fill(c.mask().rect(x0, y, end, y + 1), hex_colour(colour))


def folder_open(c):
    # Back of the folder with its tab, a sheet of paper, then the open front flap.
    back = [(1, 2), (6, 2), (7, 3), (14, 3), (14, 13), (1, 13)]
    c.fill(c.mask().poly(back), hex_colour(OUTLINE_YELLOW))
    c.fill(c.mask().poly([(2, 3), (5.6, 3), (6.6, 4), (13, 4), (13, 12), (2, 12)]), vertical("#d9ad1c", "#b88f10", 3, 12))
    framed_rect(c, 3, 5, 13, 11, GREY, hex_colour(PAPER))
    text_lines(c, 5, 11, [7], GREY_LIGHT)
    front = [(3.5, 7), (15.5, 7), (13, 14), (0.5, 14)]
    c.fill(c.mask().poly(front), hex_colour(OUTLINE_YELLOW))
    c.fill(c.mask().poly([(4.2, 8), (14.1, 8), (12.3, 13), (1.9, 13)]), vertical(LIGHT_YELLOW, YELLOW, 8, 13))


def floppy(c, label_lines=True):
    c.fill(c.mask().poly([(1, 1), (13, 1), (15, 3), (15, 15), (1, 15)]), hex_colour(OUTLINE_BLUE))
    c.fill(c.mask().poly([(2, 2), (12.6, 2), (14, 3.4), (14, 14), (2, 14)]), vertical(LIGHT_BLUE, BLUE, 2, 14))
    # Metal shutter with its window.
    c.fill(c.mask().rect(4, 1, 12, 6), hex_colour(GREY_DARK))
    c.fill(c.mask().rect(5, 2, 11, 5), vertical("#f2f3f0", GREY_LIGHT, 2, 5))
    c.fill(c.mask().rect(8, 2, 10, 5), hex_colour(GREY_DARK))
    # Label.
    framed_rect(c, 3, 8, 13, 15, OUTLINE_BLUE, hex_colour(PAPER))
    if label_lines:
        text_lines(c, 5, 11, [10, 12], GREY, ragged=(0, 2))


def padlock(c, x, y):
    """A small padlock whose body's top-left corner is at (x, y); 7 x 8 pixels overall."""
    c.fill(c.mask().rrect(x, y - 5, x + 7, y + 1, 3).rrect(x + 3, y - 2, x + 4, y + 1, 0, cut=True),
           hex_colour(GREY_DARK))
    c.fill(c.mask().rrect(x + 1, y - 4, x + 6, y + 1, 2.5).rrect(x + 2, y - 3, x + 5, y + 1, 1.5, cut=True),
           hex_colour("#e4e6e1"))
    c.fill(c.mask().rrect(x, y, x + 7, y + 5, 0.8), hex_colour(BROWN_DARK))
    c.fill(c.mask().rect(x + 1, y + 1, x + 6, y + 4), vertical("#ffd84a", "#d79b12", y + 1, y + 4))
    c.fill(c.mask().rect(x + 3, y + 2, x + 4, y + 4), hex_colour(BROWN_DARK))


def save_source(c):
    floppy(c)


def save_encoded(c):
    floppy(c, label_lines=False)
    text_lines(c, 5, 8, [10, 12], GREY)
    padlock(c, 9, 11)


def field_pane(c, y0, y1, active):
    if active:
        framed_rect(c, 2, y0, 14, y1, BLUE, hex_colour(PALE_BLUE))
        text_lines(c, 4, 12, range(y0 + 2, y1 - 1, 2), OUTLINE_BLUE, ragged=(0, 3))
    else:
        framed_rect(c, 2, y0, 14, y1, GREY_LIGHT, hex_colour(PAPER))
        text_lines(c, 4, 12, range(y0 + 2, y1 - 1, 2), GREY_LIGHT, ragged=(0, 3))


def field(c, upper):
    framed_rect(c, 0, 0, 16, 16, GREY, vertical("#f4f4f2", "#dcdcd8", 1, 15), radius=1.5)
    field_pane(c, 1, 8, upper)
    field_pane(c, 8, 15, not upper)


def about(c):
    c.fill(c.mask().ellipse(8, 8, 7.5), hex_colour(OUTLINE_BLUE))
    c.fill(c.mask().ellipse(8, 8, 6.5), vertical(LIGHT_BLUE, BLUE, 2, 14))
    c.fill(c.mask().ellipse(8, 4.5, 1.3), hex_colour(PAPER))
    c.fill(c.mask().rect(7, 7, 9, 12).rect(6, 7, 9, 8).rect(6, 11, 10, 12), hex_colour(PAPER))


def exit_door(c):
    framed_rect(c, 1, 1, 11, 16, BROWN_DARK, hex_colour(GREY_DARK))
    c.fill(c.mask().poly([(2, 2), (7, 3), (7, 16), (2, 15)]), vertical(BROWN_LIGHT, BROWN, 2, 15))
    c.fill(c.mask().poly([(2, 2), (7, 3), (7, 16), (2, 15)]).poly([(3, 3.2), (6, 3.8), (6, 15), (3, 14.2)], cut=True),
           hex_colour(BROWN_DARK))
    c.fill(c.mask().rect(5, 8, 6, 10), hex_colour("#f2d06b"))
    # The arrow leaving through the door.
    arrow = [(8, 7), (11, 7), (11, 4), (15.5, 8.5), (11, 13), (11, 10), (8, 10)]
    c.fill(c.mask().poly(arrow), hex_colour(DARK_RED))
    inner = [(9, 8), (12, 8), (12, 6.4), (14.1, 8.5), (12, 10.6), (12, 9), (9, 9)]
    c.fill(c.mask().poly(inner), hex_colour(RED))


def arrow_right(c, y, outline, fill_top, fill_bottom, left=True):
    """A horizontal arrow 5 pixels high whose centre line is at y + 2.5; points left when `left`."""
    pts = [(1, y + 1), (9, y + 1), (9, y - 1), (14.5, y + 2.5), (9, y + 6), (9, y + 4), (1, y + 4)]
    if left:
        pts = [(16 - px, py) for px, py in pts]
    c.fill(c.mask().poly(pts), hex_colour(outline))
    inner = [(2, y + 2), (10, y + 2), (10, y + 1.3), (12.9, y + 2.5), (10, y + 3.7), (10, y + 3), (2, y + 3)]
    if left:
        inner = [(16 - px, py) for px, py in inner]
    c.fill(c.mask().poly(inner), vertical(fill_top, fill_bottom, y + 2, y + 3))


def work_mode(c):
    arrow_right(c, 1.5, OUTLINE_BLUE, LIGHT_BLUE, LIGHT_BLUE, left=False)
    arrow_right(c, 8.5, DARK_GREEN, "#8ae234", "#8ae234", left=True)


def gear_contour(cx, cy, r_out, r_in, teeth):
    pts = []
    for k in range(teeth):
        base = 2 * math.pi * k / teeth
        step = 2 * math.pi / teeth
        for frac, r in ((0.0, r_in), (0.18, r_out), (0.5, r_out), (0.68, r_in)):
            t = base + frac * step
            pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return pts


def settings(c):
    c.fill(c.mask().poly(gear_contour(8, 8, 8, 5.8, 8)).ellipse(8, 8, 2.5, cut=True), hex_colour("#2e3436"))
    body = c.mask().poly(gear_contour(8, 8, 6.9, 4.8, 8)).ellipse(8, 8, 3.5, cut=True)
    c.fill(body, vertical("#dfe2dc", "#7d8079", 1, 15))


def greyed(c):
    """The disabled look: grey, lighter and flatter than the colour image."""

    def grey(p):
        r, g, b, a = p
        lum = 0.3 * r + 0.59 * g + 0.11 * b
        v = 0.45 + 0.45 * lum
        return (v, v, v, a * 0.9)

    c.map_pixels(grey)


def program_icon(size):
    """A blue tile: plain text above, an arrow, encoded text below; scales from 16 to 256 pixels."""
    c = Canvas(size)
    u = size / 16.0
    line = max(1.0, round(size / 32))
    c.fill(c.mask().rrect(0, 0, size, size, 3 * u), hex_colour(OUTLINE_BLUE))
    c.fill(c.mask().rrect(line, line, size - line, size - line, 3 * u - line), vertical("#5d8fd0", "#244f91", 0, size))
    # Upper panel: plain text.
    top, bottom = round(2.5 * u), round(7 * u)
    left, right = round(2.5 * u), size - round(2.5 * u)
    c.fill(c.mask().rrect(left, top, right, bottom, 0.6 * u), hex_colour(PAPER))
    # Lower panel: encoded text.
    top2, bottom2 = size - round(6 * u), size - round(1.5 * u) - (1 if size <= 16 else 0)
    c.fill(c.mask().rrect(left, top2, right, bottom2, 0.6 * u), hex_colour("#fff6c8"))
    # Arrow between them.
    mid = size / 2
    head_top, head_bottom = bottom + max(1, round(0.4 * u)), top2 - max(1, round(0.3 * u))
    half = max(1.5, 2.2 * u)
    c.fill(c.mask().poly([(mid - half, head_top), (mid + half, head_top), (mid, head_bottom)]), hex_colour("#ffb020"))
    if size >= 32:
        bar = max(1.0, round(0.7 * u))
        gap = max(1.0, round(0.6 * u))
        y = top + gap
        for width in (0.85, 0.6):
            if y + bar > bottom - gap:
                break
            c.fill(c.mask().rect(left + gap * 1.5, y, left + gap * 1.5 + (right - left - 3 * gap) * width, y + bar),
                   hex_colour(GREY_DARK))
            y += bar + gap
        y = top2 + gap
        inner = right - left - 3 * gap
        for widths in ((0.22, 0.14, 0.3, 0.22), (0.3, 0.2, 0.16)):
            if y + bar > bottom2 - gap:
                break
            x = left + gap * 1.5
            for width in widths:
                c.fill(c.mask().rect(round(x), y, round(x + inner * width), y + bar), hex_colour(BLUE))
                x += inner * (width + 0.04)
            y += bar + gap
    else:
        c.fill(c.mask().rect(left + 1, top + 1, right - 2, top + 2), hex_colour(GREY))
        c.fill(c.mask().rect(left + 1, top2 + 1, right - 1, top2 + 2), hex_colour(LIGHT_BLUE))
    return c


TOOLBAR = {
    "open": folder_open,
    "save-source": save_source,
    "save-encoded": save_encoded,
    "field-upper": lambda c: field(c, upper=True),
    "field-lower": lambda c: field(c, upper=False),
    "about": about,
    "exit": exit_door,
    "work-mode": work_mode,
    "settings": settings,
}
DISABLED = ("open", "save-source", "save-encoded")


def main():
    images = os.path.join(HERE, "images")
    icons = os.path.join(HERE, "icons")
    os.makedirs(images, exist_ok=True)
    os.makedirs(icons, exist_ok=True)
    for name, draw in TOOLBAR.items():
        c = Canvas(16)
        draw(c)
        c.save(os.path.join(images, name + ".png"))
        if name in DISABLED:
            greyed(c)
            c.save(os.path.join(images, name + "-disabled.png"))
    for size in (16, 32, 48, 64, 128, 256):
        program_icon(size).save(os.path.join(icons, "voduvi-%d.png" % size))


if __name__ == "__main__":
    main()
