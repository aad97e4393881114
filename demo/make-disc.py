#!/usr/bin/env python3
"""Writes the Tunebank demo disc into OUTDIR.

Usage: make-disc.py [--windows-program TUNEBANK.EXE] OUTDIR

With --windows-program the disc also carries the Windows program, built by
scripts/build-windows, as tunebank.exe, and an autorun.inf that opens it.

Every picture, sound and text on the disc is made here, from code; the albums and
artists are invented. The output is the same byte for byte on every run.
"""

import array
import io
import math
import os
import random
import struct
import sys
import wave
import zlib

RATE = 16000  # keeps ~80 s of audio well under the disc's size budget
CAPTION = "Tunebank Demo Disc"
CRLF = "\r\n"


# --------------------------------------------------------------------------
# Catalogue. Base names are upper case, as on a disc made on Windows; the night
# owl album's files are lower case on disc, so only a case-blind lookup finds them.

CATALOGUE_LINES = [
    CAPTION,
    "",
    "; Tunebank demo disc: every album is invented, every sound is generated.",
    "AURORA;Aurora Fields;B",
    "HARBOUR;Harbour Lights|(2 CD);3i",
    "   OVERTURE",
    "",
    "DUSK;Songs for the&NLLong Dusk",
    "NIGHTOWL;Night Owl Radio;bi",
    "LOSTTAPE;The Lost Tape",
    "COUNTING;Counting Sheep",
    "   ; the lines below fill the third row",
    "MOSAIC;Mosaic|Live;3",
    "TINYBRASS;Tiny Brass Band;3B",
    "SNOWGLOBE;Snow Globe&nlWaltzes;i",
    "PAPERMOON;Paper Moon",
]

# base name as written in the catalogue, name of its files on disc, cover painter,
# instrument, scale root (MIDI), mode, tempo (beats per second), songs (path, seconds)
ALBUMS = []


def album(base, stem, paint, instrument, root, mode, tempo, songs):
    ALBUMS.append(dict(base=base, stem=stem, paint=paint, instrument=instrument,
                       root=root, mode=mode, tempo=tempo, songs=songs))


# --------------------------------------------------------------------------
# Small image toolkit: float RGB canvas with anti-aliased shapes.

def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


class Canvas:
    def __init__(self, w, h, colour=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[tuple(colour) for _ in range(w)] for _ in range(h)]

    def blend(self, x, y, colour, alpha):
        if 0 <= x < self.w and 0 <= y < self.h and alpha > 0:
            row = self.px[y]
            row[x] = mix(row[x], colour, clamp(alpha))

    def shade(self, fn):
        """Sets each pixel from fn(x, y, old) evaluated at the pixel centre."""
        for y in range(self.h):
            row = self.px[y]
            for x in range(self.w):
                row[x] = fn(x + 0.5, y + 0.5, row[x])

    def vgradient(self, stops):
        for y in range(self.h):
            t = (y + 0.5) / self.h
            c = gradient_at(stops, t)
            self.px[y] = [c] * self.w

    def circle(self, cx, cy, r, colour, alpha=1.0):
        # coverage from the distance to the rim gives a one-pixel soft edge
        x0, x1 = int(cx - r - 1), int(cx + r + 2)
        y0, y1 = int(cy - r - 1), int(cy + r + 2)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, colour, alpha * clamp(r - d + 0.5))

    def ring(self, cx, cy, r, width, colour, alpha=1.0):
        x0, x1 = int(cx - r - width), int(cx + r + width + 2)
        y0, y1 = int(cy - r - width), int(cy + r + width + 2)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                d = abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r)
                self.blend(x, y, colour, alpha * clamp(width / 2 - d + 0.5))

    def polygon(self, pts, colour, alpha=1.0, ss=4):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            for x in range(max(0, int(min(xs))), min(self.w, int(max(xs)) + 1)):
                hits = 0
                for sy in range(ss):
                    for sx in range(ss):
                        if inside(pts, x + (sx + 0.5) / ss, y + (sy + 0.5) / ss):
                            hits += 1
                self.blend(x, y, colour, alpha * hits / (ss * ss))

    def rect(self, x0, y0, x1, y1, colour, alpha=1.0):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour, alpha, ss=2)

    def line(self, xa, ya, xb, yb, width, colour, alpha=1.0):
        lo_x, hi_x = int(min(xa, xb) - width - 1), int(max(xa, xb) + width + 2)
        lo_y, hi_y = int(min(ya, yb) - width - 1), int(max(ya, yb) + width + 2)
        dx, dy = xb - xa, yb - ya
        ll = dx * dx + dy * dy or 1.0
        for y in range(max(0, lo_y), min(self.h, hi_y)):
            for x in range(max(0, lo_x), min(self.w, hi_x)):
                px, py = x + 0.5, y + 0.5
                t = clamp(((px - xa) * dx + (py - ya) * dy) / ll)
                d = math.hypot(px - (xa + t * dx), py - (ya + t * dy))
                self.blend(x, y, colour, alpha * clamp(width / 2 - d + 0.5))

    def text(self, s, x, y, scale, colour, shadow=None):
        if shadow is not None:
            self._text(s, x + 1, y + 1, scale, shadow)
        self._text(s, x, y, scale, colour)

    def _text(self, s, x, y, scale, colour):
        for ch in s:
            glyph = FONT[ch]
            for gy, bits in enumerate(glyph):
                for gx, bit in enumerate(bits):
                    if bit == "#":
                        for sy in range(scale):
                            for sx in range(scale):
                                self.blend(x + gx * scale + sx, y + gy * scale + sy, colour, 1.0)
            x += (len(glyph[0]) + 1) * scale

    def frame(self, colour, alpha):
        for x in range(self.w):
            self.blend(x, 0, colour, alpha)
            self.blend(x, self.h - 1, colour, alpha)
        for y in range(1, self.h - 1):
            self.blend(0, y, colour, alpha)
            self.blend(self.w - 1, y, colour, alpha)


def text_width(s, scale):
    return sum((len(FONT[c][0]) + 1) * scale for c in s) - scale


def inside(pts, x, y):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def gradient_at(stops, t):
    if t <= stops[0][0]:
        return stops[0][1]
    for (ta, ca), (tb, cb) in zip(stops, stops[1:]):
        if t <= tb:
            return mix(ca, cb, (t - ta) / (tb - ta))
    return stops[-1][1]


# 5 x 7 pixel font, only the characters the covers use.
FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    " ": ["...", "...", "...", "...", "...", "...", "..."],
}


# --------------------------------------------------------------------------
# Covers, 64 x 64. Each painter returns a finished canvas.

SIZE = 64


def seeded(name):
    return random.Random(zlib.crc32(name.encode("ascii")))


def stamp(c, initials, x, y, colour, shadow=(0, 0, 0)):
    c.text(initials, x, y, 2, colour, shadow)


def cover_aurora():
    c = Canvas(SIZE, SIZE)
    c.vgradient([(0, (8, 12, 38)), (0.6, (16, 40, 72)), (1, (22, 60, 80))])
    rnd = seeded("aurora")
    for _ in range(45):
        x, y = rnd.randrange(SIZE), rnd.randrange(40)
        c.blend(x, y, (255, 255, 255), 0.3 + 0.7 * rnd.random())

    def glow(x, y, old):
        mid = 24 + 6 * math.sin(x * 0.11) + 3 * math.sin(x * 0.33 + 1)
        streak = 0.55 + 0.45 * math.sin(x * 0.9) * math.sin(x * 0.23)
        below = math.exp(-((y - mid) / 3.0) ** 2)
        above = math.exp(-((mid - y) / 14.0)) * streak if y < mid else 0.0
        a = clamp(0.9 * below + 0.55 * above)
        col = mix((60, 235, 150), (150, 90, 220), clamp((mid - y) / 18))
        return mix(old, col, a)

    c.shade(glow)
    c.polygon([(0, 64), (0, 48), (9, 41), (17, 47), (27, 37), (38, 46), (46, 42),
               (56, 49), (64, 44), (64, 64)], (10, 14, 24))
    c.polygon([(0, 64), (0, 56), (14, 52), (30, 57), (44, 53), (64, 58), (64, 64)],
              (4, 6, 12))
    stamp(c, "AF", 4, 4, (225, 255, 235))
    return c


def cover_harbour():
    c = Canvas(SIZE, SIZE)
    c.vgradient([(0, (70, 40, 110)), (0.35, (230, 120, 90)), (0.52, (255, 200, 120)),
                 (0.53, (40, 70, 110)), (1, (10, 25, 50))])
    for i in range(8):
        y = 35.5 + i * 2.2 + i * i * 0.12
        w = 4 + i * 1.6
        x = 44 + 1.5 * math.sin(i * 1.7)
        c.line(x - w / 2, y, x + w / 2, y, 0.9, (255, 210, 140), 0.5 - i * 0.05)
    # lighthouse beam, tower with stripes, rock
    c.polygon([(18, 15), (64, 4), (64, 24)], (255, 240, 170), 0.35)
    c.polygon([(14, 34), (22, 34), (20.5, 15), (15.5, 15)], (240, 240, 235))
    for y in (19, 26):
        c.polygon([(15.1, y), (20.9, y), (21.2, y + 3.5), (14.8, y + 3.5)], (200, 40, 40))
    c.rect(14.5, 11, 21.5, 15, (60, 60, 70))
    c.circle(18, 13, 2.2, (255, 250, 200))
    c.polygon([(4, 40), (10, 33), (28, 33), (34, 40)], (30, 30, 40))
    stamp(c, "HL", 39, 48, (255, 230, 190))
    return c


def cover_overture():
    c = Canvas(SIZE, SIZE, (20, 8, 10))
    c.vgradient([(0, (25, 8, 12)), (0.78, (45, 20, 18)), (0.79, (95, 60, 35)), (1, (70, 42, 25))])

    def spotlight(x, y, old):
        d = math.hypot((x - 32) / 1.9, (y - 55) / 0.8)
        cone = clamp(1 - abs(x - 32) / (4 + (y - 8) * 0.3)) if y < 55 else 0.0
        a = 0.55 * clamp(7.5 - d) / 7.5 + 0.12 * cone
        return mix(old, (255, 225, 150), a)

    c.shade(spotlight)

    def curtain(x, y, old):
        # the curtains part towards the middle, lower down more than higher up
        gap = 4 + 16 * clamp((y - 8) / 50) ** 0.8
        side = x < 32
        edge = 32 - gap if side else 32 + gap
        if (side and x > edge) or (not side and x < edge):
            return old
        fold = 0.55 + 0.45 * math.sin(x * 1.15 + (0.4 if side else 2.1))
        col = mix((90, 5, 15), (215, 30, 45), fold)
        return col

    c.shade(curtain)

    def pelmet(x, y, old):
        edge = 8 + 3 * abs(math.sin(x * math.pi / 16))
        if y < edge:
            return mix((120, 10, 20), (200, 25, 35), 0.5 + 0.5 * math.cos(y * 0.9))
        if y < edge + 1.2:
            return (230, 185, 80)
        return old

    c.shade(pelmet)
    stamp(c, "OV", 21, 30, (245, 205, 100), (40, 10, 5))
    return c


def cover_dusk():
    c = Canvas(SIZE, SIZE)
    c.vgradient([(0, (40, 10, 80)), (0.45, (230, 70, 120)), (0.62, (255, 170, 80)),
                 (0.63, (40, 10, 60)), (1, (20, 5, 35))])

    def sun(x, y, old):
        d = math.hypot(x - 32, y - 36)
        if y > 40.3:
            return old
        a = clamp(16 - d + 0.5)
        if y > 22:
            # slots widen towards the horizon
            band = (y - 22) % 4.0
            cut = 0.6 + (y - 22) / 10
            if band < cut:
                a = 0
        col = mix((255, 235, 110), (255, 80, 120), clamp((y - 20) / 20))
        return mix(old, col, a)

    c.shade(sun)
    for i in range(-7, 8):
        c.line(32 + i * 3, 40.5, 32 + i * 14, 64, 0.8, (80, 220, 255), 0.7)
    y = 41.0
    step = 1.5
    while y < 64:
        c.line(0, y, 64, y, 0.8, (80, 220, 255), 0.7)
        step *= 1.45
        y += step
    stamp(c, "SD", 4, 4, (255, 240, 200), (80, 10, 60))
    return c


def cover_nightowl():
    c = Canvas(SIZE, SIZE)
    c.vgradient([(0, (12, 14, 40)), (1, (34, 30, 70))])
    c.circle(48, 14, 10, (245, 240, 215))
    for cx, cy, r in ((45, 11, 2), (51, 17, 1.5), (44, 18, 1.2)):
        c.circle(cx, cy, r, (210, 205, 180))
    rnd = seeded("nightowl")
    for _ in range(25):
        c.blend(rnd.randrange(36), rnd.randrange(30), (255, 255, 230), 0.4 + 0.6 * rnd.random())
    # owl: body, ear tufts, face discs, eyes, beak
    c.circle(26, 62, 22, (110, 75, 45))
    c.polygon([(8, 40), (12, 26), (19, 36)], (110, 75, 45))
    c.polygon([(44, 40), (40, 26), (33, 36)], (110, 75, 45))
    c.circle(26, 44, 17, (130, 90, 55))
    for ex in (18, 34):
        c.circle(ex, 42, 7.5, (230, 215, 180))
        c.circle(ex, 42, 5.5, (255, 195, 40))
        c.circle(ex, 42, 3.2, (10, 10, 10))
        c.circle(ex + 1.2, 40.8, 1.0, (255, 255, 255))
    c.polygon([(23.5, 48), (28.5, 48), (26, 54)], (240, 170, 50))
    stamp(c, "NO", 39, 48, (200, 210, 255), (0, 0, 20))
    return c


def cover_losttape():
    c = Canvas(SIZE, SIZE)
    c.vgradient([(0, (200, 195, 185)), (1, (150, 145, 135))])
    for i in range(-64, 64, 8):
        c.line(i, 64, i + 64, 0, 2, (255, 255, 255), 0.12)
    # the cassette: shell, label, window, reels, loose tape
    c.polygon([(6, 14), (58, 14), (58, 48), (6, 48)], (45, 45, 50))
    c.polygon([(16, 48), (48, 48), (44, 41), (20, 41)], (70, 70, 76))
    c.rect(10, 17, 54, 37, (240, 225, 170))
    c.rect(10, 21, 54, 22, (220, 80, 60))
    c.rect(20, 27, 44, 35, (40, 30, 30))
    for rx in (24, 40):
        c.circle(rx, 31, 3.6, (250, 250, 250))
        c.circle(rx, 31, 1.4, (40, 30, 30))
    for x in range(0, 44):
        t = x / 43
        y = 52 + 5 * math.sin(t * 7) * (1 - t * 0.5)
        c.blend(10 + x, int(y), (90, 55, 30), 0.9)
        c.blend(10 + x, int(y) + 1, (90, 55, 30), 0.4)
    c.text("?", 28, 2, 1, (80, 80, 90))
    stamp(c, "LT", 4, 48, (255, 250, 235), (60, 55, 50))
    return c


def cover_counting():
    c = Canvas(SIZE, SIZE)
    c.vgradient([(0, (120, 190, 245)), (0.6, (200, 230, 250)), (1, (200, 230, 250))])
    c.circle(10, 10, 6, (255, 240, 150))
    c.circle(12, 90, 55, (110, 190, 90))
    c.circle(60, 100, 58, (80, 160, 70))

    def sheep(x, y, s):
        for dx, dy in ((-4, 0), (0, -2), (4, 0), (-2, 2), (2, 2), (0, 1)):
            c.circle(x + dx * s, y + dy * s, 3.6 * s, (250, 250, 245))
        c.circle(x + 6.5 * s, y - 1.5 * s, 2.4 * s, (40, 40, 45))
        for lx in (-3, 3):
            c.line(x + lx * s, y + 3 * s, x + lx * s, y + 6 * s, 1.2 * s, (40, 40, 45))

    sheep(20, 40, 1.0)
    sheep(44, 46, 0.8)
    sheep(34, 30, 0.6)
    c.text("123", 29, 4, 1, (60, 90, 160))
    stamp(c, "CS", 4, 48, (255, 255, 255), (40, 90, 40))
    return c


def cover_mosaic():
    c = Canvas(SIZE, SIZE, (235, 230, 220))
    palette = [(230, 90, 60), (240, 180, 50), (40, 120, 180), (60, 170, 140),
               (30, 50, 110), (200, 70, 130), (245, 235, 210)]
    rnd = seeded("mosaic")
    for ty in range(8):
        for tx in range(8):
            # a diamond of warm tiles on cool ones
            d = abs(tx - 3.5) + abs(ty - 3.5)
            pool = palette[:2] + [palette[5]] if d < 3 else palette[2:5] + [palette[6]]
            col = pool[rnd.randrange(len(pool))]
            j = rnd.random() * 0.15
            col = mix(col, (255, 255, 255), j)
            c.rect(tx * 8 + 0.6, ty * 8 + 0.6, tx * 8 + 7.4, ty * 8 + 7.4, col)
    c.rect(36, 45, 62, 62, (20, 20, 25), 0.85)
    stamp(c, "ML", 39, 48, (255, 255, 255), None)
    return c


def cover_tinybrass():
    c = Canvas(SIZE, SIZE)

    def rays(x, y, old):
        a = math.atan2(y - 30, x - 34)
        on = math.sin(a * 12) > 0
        return (30, 40, 90) if on else (22, 28, 70)

    c.shade(rays)

    def bell(x, y, old):
        d = math.hypot(x - 34, y - 30)
        if d > 24.5:
            return old
        edge = clamp(24.5 - d)
        ring = 0.5 + 0.5 * math.cos(d * 0.55)
        light = clamp(1 - math.hypot(x - 26, y - 22) / 30)
        col = mix((150, 95, 20), (250, 210, 90), 0.4 * ring + 0.6 * light)
        if d < 6:
            col = mix((40, 25, 5), col, d / 6)
        return mix(old, col, edge)

    c.shade(bell)
    c.ring(34, 30, 23.5, 1.6, (255, 240, 170), 0.8)
    stamp(c, "TB", 4, 48, (255, 220, 110), (10, 10, 30))
    return c


def cover_snowglobe():
    c = Canvas(SIZE, SIZE)
    c.vgradient([(0, (170, 200, 235)), (1, (90, 120, 175))])
    c.circle(32, 28, 21, (210, 230, 250), 0.85)
    c.circle(32, 41, 13, (250, 252, 255))
    # a tree and a house inside the glass
    c.polygon([(22, 38), (28, 38), (25, 24)], (40, 120, 80))
    c.rect(24.3, 38, 25.7, 41, (90, 60, 40))
    c.rect(32, 31, 42, 39, (200, 80, 70))
    c.polygon([(31, 31), (43, 31), (37, 25)], (120, 50, 50))
    c.rect(35.5, 34, 38.5, 39, (255, 220, 120))
    rnd = seeded("snowglobe")
    for _ in range(30):
        a, r = rnd.random() * 2 * math.pi, math.sqrt(rnd.random()) * 19
        c.circle(32 + r * math.cos(a), 27 + r * math.sin(a), 0.7, (255, 255, 255))
    c.ring(32, 28, 21, 1.2, (250, 255, 255), 0.7)
    c.circle(24, 17, 4, (255, 255, 255), 0.45)
    c.polygon([(14, 58), (50, 58), (46, 47), (18, 47)], (110, 65, 40))
    c.rect(14, 55, 50, 58, (80, 45, 25))
    stamp(c, "SG", 4, 4, (30, 50, 100), (255, 255, 255))
    return c


def cover_papermoon():
    c = Canvas(SIZE, SIZE)
    c.vgradient([(0, (10, 60, 70)), (1, (5, 25, 40))])
    rnd = seeded("papermoon")
    for _ in range(6):
        x, y = 4 + rnd.randrange(56), 4 + rnd.randrange(40)
        for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            c.blend(x + dx, y + dy, (255, 250, 200), 0.9 if dx == dy == 0 else 0.5)
    c.line(40, 0, 40, 11, 0.8, (200, 200, 190), 0.8)

    def moon(x, y, old):
        d1 = math.hypot(x - 34, y - 32)
        d2 = math.hypot(x - 44, y - 26)
        a = clamp(20 - d1 + 0.5) * clamp(d2 - 17 + 0.5)
        if a <= 0:
            return old
        # folded-paper facets: brightness steps with the angle
        facet = int((math.atan2(y - 32, x - 34) + math.pi) / (math.pi / 5))
        col = mix((235, 220, 170), (255, 248, 220), 0.3 + 0.14 * (facet % 5))
        return mix(old, col, a)

    c.shade(moon)
    stamp(c, "PM", 39, 48, (255, 245, 210), (0, 20, 25))
    return c


# --------------------------------------------------------------------------
# Background: light paper with faint staves, big enough for a 6 x 4 window.

BG_W, BG_H = 816, 565


def background_rows():
    shade = [[0.0] * BG_W for _ in range(BG_H)]

    def ink(x, y, a):
        if 0 <= x < BG_W and 0 <= y < BG_H and a > shade[y][x]:
            shade[y][x] = a

    staves = [(70 + k * 110, 0.006 + 0.002 * k, k * 1.7, 14 + 4 * (k % 2)) for k in range(5)]
    for y0, f, ph, amp in staves:
        for x in range(BG_W):
            centre = y0 + amp * math.sin(x * f + ph)
            for y in range(int(centre) - 14, int(centre) + 15):
                # five lines, 6 px apart, about a pixel wide
                off = y + 0.5 - centre
                if -13 <= off <= 13:
                    m = (off + 12) % 6.0
                    ink(x, y, clamp(1.0 - min(m, 6.0 - m)) * 0.11)
    for k, (y0, f, ph, amp) in enumerate(staves):
        for n in range(6):
            nx = 40 + n * 130 + (k * 47) % 90
            ny = y0 + amp * math.sin(nx * f + ph) + ((n * 7 + k * 3) % 5 - 2) * 3
            for y in range(int(ny) - 20, int(ny) + 6):
                for x in range(nx - 7, nx + 8):
                    d = math.hypot((x + 0.5 - nx) / 1.3, y + 0.5 - ny)
                    ink(x, y, clamp(4.0 - d) * 0.12)
                    if 4 <= x - nx <= 5 and ny - 18 <= y <= ny:
                        ink(x, y, 0.12)
    rnd = random.Random(7)
    noise = [rnd.randrange(-2, 3) for _ in range(4096)]
    rows = []
    for y in range(BG_H):
        base = mix((250, 247, 240), (236, 241, 248), y / (BG_H - 1))
        row = bytearray(BG_W * 3)
        srow = shade[y]
        for x in range(BG_W):
            s = srow[x]
            n = noise[(x * 7 + y * 131) & 4095]
            i = x * 3
            row[i] = int(clamp(base[2] * (1 - s) + 90 * s + n, 0, 255))
            row[i + 1] = int(clamp(base[1] * (1 - s) + 50 * s + n, 0, 255))
            row[i + 2] = int(clamp(base[0] * (1 - s) + 30 * s + n, 0, 255))
        rows.append(bytes(row))
    return rows


# --------------------------------------------------------------------------
# File formats.

def bmp24(width, height, rows_bgr_top_down):
    """An uncompressed 24-bit BMP; rows are given top down in BGR order."""
    stride = (width * 3 + 3) & ~3
    pad = b"\0" * (stride - width * 3)
    body = b"".join(r + pad for r in reversed(rows_bgr_top_down))
    head = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body),
                       3780, 3780, 0, 0)
    return head + info + body


def canvas_bmp(c):
    rows = []
    for row in c.px:
        b = bytearray()
        for r, g, bl in row:
            b += bytes(min(255, int(clamp(v, 0, 255) + 0.5)) for v in (bl, g, r))
        rows.append(bytes(b))
    return bmp24(c.w, c.h, rows)


def wav_bytes(samples):
    pcm = array.array("h", samples)
    if sys.byteorder == "big":
        pcm.byteswap()
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    return buf.getvalue()


def crlf_text(lines, encoding="ascii"):
    return "".join(line + CRLF for line in lines).encode(encoding)


# --------------------------------------------------------------------------
# Sound: a short tune per song, from the album's scale and instrument.

MODES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "penta": [0, 2, 4, 7, 9],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
}


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def voice(instrument, f, n, rnd):
    """n samples of one note at f Hz, peak about 1."""
    out = [0.0] * n
    two_pi = 2 * math.pi
    if instrument == "pluck":
        period = max(2, int(RATE / f))
        buf = [rnd.uniform(-1, 1) for _ in range(period)]
        for i in range(n):
            j = i % period
            v = buf[j]
            buf[j] = 0.497 * (v + buf[(j + 1) % period])
            out[i] = v
        return out
    partials = {
        "bell": [(1, 1.0, 3.0), (2.76, 0.45, 5.0), (5.4, 0.2, 8.0)],
        "organ": [(1, 1.0, 0.0), (2, 0.5, 0.0), (3, 0.25, 0.0), (4, 0.12, 0.0)],
        "brass": [(k, 1.0 / k, 0.0) for k in range(1, 7)],
        "musicbox": [(1, 1.0, 6.0), (4, 0.25, 12.0)],
        "flute": [(1, 1.0, 0.0), (2, 0.15, 0.0), (3, 0.05, 0.0)],
    }[instrument]
    attack = {"brass": 0.04, "organ": 0.02, "flute": 0.05}.get(instrument, 0.004)
    release = min(0.05, n / RATE / 3)
    total = sum(a for _, a, _ in partials)
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * min(1.0, (n - i) / (release * RATE))
        if instrument == "flute":
            env *= 1 + 0.06 * math.sin(two_pi * 5 * t)
        v = 0.0
        for mult, amp, decay in partials:
            fm = f * mult
            if fm < RATE / 2:
                v += amp * math.exp(-decay * t) * math.sin(two_pi * fm * t)
        out[i] = v * env / total
    return out


def render_song(alb, title, seconds):
    rnd = seeded(alb["base"] + "/" + title)
    scale = MODES[alb["mode"]]
    root = alb["root"] + rnd.choice([0, 0, 2, 5, 7])
    beat = 1.0 / alb["tempo"]
    n_total = int(seconds * RATE)
    mixbuf = [0.0] * n_total
    degree = rnd.randrange(len(scale))
    t = 0.0
    while t < seconds - 0.05:
        length = rnd.choice([1, 1, 1, 0.5, 0.5, 2]) * beat
        length = min(length, seconds - t)
        degree = max(0, min(len(scale) * 2 - 1, degree + rnd.choice([-2, -1, -1, 1, 1, 2, 0])))
        octave, step = divmod(degree, len(scale))
        note = root + 12 * octave + scale[step]
        start, n = int(t * RATE), int(length * RATE)
        for i, v in enumerate(voice(alb["instrument"], hz(note), n, rnd)):
            if start + i < n_total:
                mixbuf[start + i] += 0.55 * v
        t += length
    # a soft bass note on the root under each bar
    bar = 4 * beat
    t = 0.0
    while t < seconds - 0.05:
        start, n = int(t * RATE), int(min(bar, seconds - t) * RATE)
        for i, v in enumerate(voice("organ", hz(root - 12), n, rnd)):
            if start + i < n_total:
                mixbuf[start + i] += 0.25 * v
        t += bar
    fade = int(0.02 * RATE)
    peak = max(1e-9, max(abs(v) for v in mixbuf))
    gain = 0.7 * 32767 / peak
    out = []
    for i, v in enumerate(mixbuf):
        edge = min(1.0, i / fade, (n_total - 1 - i) / fade)
        out.append(int(round(v * gain * edge)))
    return out


# --------------------------------------------------------------------------
# Notes and help, written as RTF 1.x by hand.

RTF_HEAD = (
    r"{\rtf1\ansi\ansicpg1252\deff0\deflang1033"
    r"{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman\fcharset0 Times New Roman;}"
    r"{\f2\fnil\fcharset2 Symbol;}{\f3\fmodern\fcharset0 Courier New;}}"
    r"{\colortbl ;\red128\green0\blue0;\red0\green70\blue140;\red90\green90\blue90;"
    r"\red0\green120\blue60;\red200\green90\blue0;}"
    "\r\n" r"\viewkind4\uc1\pard\f0\fs20 "
)


def rtf(body_lines):
    return (RTF_HEAD + "\r\n".join(body_lines) + "\r\n}\r\n").encode("ascii")


def bullet(text):
    return (r"{\pntext\f2\'b7\tab}{\*\pn\pnlvlblt\pnf2\pnindent200{\pntxtb\'b7}}"
            r"\fi-200\li200 " + text + r"\par")


HELP_RTF = rtf([
    r"{\b\fs28\cf2 How to use this menu}\par",
    r"\par",
    r"Each picture is an album of this disc. Point at a picture to see its name.\par",
    r"\par",
    bullet(r"{\b Click a cover picture} to play the whole album."),
    bullet(r"{\b Click a caption} (the text under a cover) to see the album's song list "
           r"beside it. {\b Click it again} to sort the list, and a {\b third time} to "
           r"close it. While a list is open, its caption is drawn in {\cf1 red}."),
    bullet(r"{\b Double-click a song} in the list to play just that song."),
    bullet(r"{\b Right-click a cover} to read the album's notes, when it has some."),
    bullet(r"{\b Esc} closes the song list, the notes and this page. A click on the "
           r"notes, on this page or on the window's background closes the notes and this "
           r"page; the song list stays open."),
    bullet(r"{\b The ? button} shows this page."),
    r"\pard\par",
    r"{\b\cf2 With the keyboard}\par",
    bullet(r"{\b Tab} and {\b Shift+Tab} go from cover to caption to the next cover, "
           r"row by row, then to the {\b ?} button and to an open song list or notes. "
           r"The {\b arrow keys} move across and down the grid. A frame shows where "
           r"you are."),
    bullet(r"{\b Enter} or {\b Space} on a cover plays the album; on a caption it "
           r"shows, sorts or closes the song list, as a click does."),
    bullet(r"{\b In the song list}, the arrow keys choose a song and {\b Enter} "
           r"plays it."),
    bullet(r"The {\b menu key} or {\b Shift+F10} on a cover shows its notes; "
           r"{\b F1} shows this page."),
    r"\pard\par",
    r"A caption that reads {\cf1\b Playlist not Found!} marks an album whose "
    r"playlist is missing from the disc.\par",
    r"\par",
    r"{\i\cf3 This disc carries no player of its own, so the songs open in your "
    r"desktop's default music player. Every album, artist and sound on it is "
    r"invented; the songs are short generated tunes.}\par",
])


NOTES_RTF = {
    "AURORA": rtf([
        r"{\b\fs28\cf2 Aurora Fields}\par",
        r"{\i by The Lantern Choir}\par",
        r"\par",
        r"Recorded in one long winter night in a wooden hut far to the north, "
        r"with the door open so the cold could sing along.\par",
        r"\par",
        r"{\b Players}\par",
        r"{\listtext\f0\'95\tab}\fi-200\li200 Ilse Nordvik \endash  glass harmonica\par",
        r"{\listtext\f0\'95\tab}Tomas Berggr\'e9n \endash  bowed saw\par",
        r"{\listtext\f0\'95\tab}The Lantern Choir \endash  humming\par",
        r"\pard\par",
        r"{\cf3 Left click the cover to play the album.}\par",
    ]),
    "HARBOUR": rtf([
        r"{\b\fs28\cf2 Harbour Lights} {\fs20 (2 CD)}\par",
        r"{\i by Captain Mirella & the Dockhands}\par",
        r"\par",
        r"{\b\cf1 CD 1} \endash  {\i Low Water}: three songs for the evening tide.\par",
        r"{\b\cf4 CD 2} \endash  {\i High Water}: two songs for the night ferry.\par",
        r"\par",
        r"The songs of both discs share one playlist. Click the caption "
        r"{\b twice} to see them sorted: all of CD 1 comes before CD 2, "
        r"then by name.\par",
        r"\par",
        r"{\f1\fs22 \ldblquote The foghorn is the oldest singer in the harbour.\rdblquote}\par",
    ]),
    "DUSK": rtf([
        r"{\b\fs28\cf5 Songs for the Long Dusk}\par",
        r"{\i by Neon Orchard}\par",
        r"\par",
        r"Four slow tunes for the hour when the streetlights come on.\par",
        r"\par",
        bullet(r"{\b Golden Hour} \endash  the sun sits on the roofs"),
        bullet(r"{\b Streetlights} \endash  one by one"),
        bullet(r"{\b Violet Sky} \endash  a short waltz"),
        bullet(r"{\b Long Shadows} \endash  the last bus home"),
        r"\pard\par",
        r"{\cf3 The caption of this album is written on two lines in the catalogue "
        r"file, with the code \'26NL.}\par",
    ]),
    "NIGHTOWL": rtf([
        r"{\b\fs28\cf2 Night Owl Radio}\par",
        r"{\i a late show by DJ Hoot}\par",
        r"\par",
        r"Broadcast from a caf\'e9 that never closes, between midnight and four.\par",
        r"\par",
        r"{\cf3 On this disc the catalogue names the album in capitals, NIGHTOWL, "
        r"while its files are written in small letters (nightowl.bmp, nightowl.m3u, "
        r"nightowl.rtf). The menu finds them all the same.}\par",
    ]),
    "LOSTTAPE": rtf([
        r"{\b\fs28\cf1 The Lost Tape}\par",
        r"{\i by Unknown Quartet, 1979}\par",
        r"\par",
        r"Everybody remembers the concert; nobody can find the tape. "
        r"Its cover is here, but its playlist is not, so the caption says "
        r"{\b Playlist not Found!} on red.\par",
        r"\par",
        r"{\cf3 Clicking the cover shows a short notice in place of the song list.}\par",
    ]),
    "MOSAIC": rtf([
        r"{\b\fs28\cf4 Mosaic} {\fs20 Live}\par",
        r"{\i by The Tesserae}\par",
        r"\par",
        r"Recorded live at the Tile Hall in M\'e1laga, r\'e9sum\'e9 of a tour in "
        r"five colours. Entry was \u8364?5 and a smile.\par",
        r"\par",
        r"Song names are written the way the band wrote them, some in capitals and "
        r"some not; a sorted list puts {\b Capital} names before {\b small} ones.\par",
        r"\par",
        r"{\f3\fs18 tiles: amber, cobalt, ochre, blue, zigzag}\par",
    ]),
    "TINYBRASS": rtf([
        r"{\b\fs28\cf5 Tiny Brass Band}\par",
        r"{\i three marches for very small trumpets}\par",
        r"\par",
        r"{\ul Line-up}: one cornet, one tenor horn and a tuba that fits in a "
        r"suitcase.\par",
    ]),
    "SNOWGLOBE": rtf([
        r"{\b\fs28\cf2 Snow Globe Waltzes}\par",
        r"{\i by the Glasshouse Music Box Society}\par",
        r"\par",
        r"Shake the globe, wind the key, and the little house plays in three-four "
        r"time.\par",
    ]),
    "COUNTING": rtf([
        r"{\b\fs28\cf5 Counting Sheep}\par",
        r"{\i twelve lullabies, one for each sheep}\par",
        r"\par",
        r"The tracks are numbered 1 to 12. Click the caption twice to see them sorted "
        r"as text: {\b Track10} comes before {\b Track2}.\par",
    ]),
    "PAPERMOON": rtf([
        r"{\b\fs28\cf2 Paper Moon}\par",
        r"{\i folded songs for a cardboard sky}\par",
        r"\par",
        r"An album with no style letters in its catalogue line: a plain caption.\par",
    ]),
}

OVERTURE_TXT = [
    "OVERTURE",
    "by the Café Électrique Orchestra",
    "",
    "Four movements for an orchestra that never was:",
    "  Prelude – Allegro – Intermezzo – Finale",
    "",
    "The première took place in a naïve little hall; tickets were € 3.",
    "",
    "These notes are a plain text file (OVERTURE.TXT), shown as they are.",
]


# --------------------------------------------------------------------------
# The albums.

album("AURORA", "AURORA", cover_aurora, "bell", 64, "penta", 3.0, [
    ("AURORA\\01 First Light.wav", 2.5),
    ("AURORA\\02 Green Curtain.wav", 2.0),
    ("AURORA\\03 Polar Wind.wav", 2.0),
    ("AURORA\\04 Magnetic North.wav", 1.5),
])
album("HARBOUR", "HARBOUR", cover_harbour, "pluck", 57, "dorian", 4.0, [
    ("HARB_CD1\\Low Tide.wav", 2.0),
    ("HARB_CD1\\Foghorn Blues.wav", 2.0),
    ("HARB_CD1\\Gulls.wav", 1.5),
    ("HARB_CD2\\Night Ferry.wav", 2.0),
    ("HARB_CD2\\Anchor Song.wav", 1.5),
])
album("OVERTURE", "OVERTURE", cover_overture, "organ", 60, "major", 4.0, [
    ("OVERTURE\\Prelude.wav", 2.0),
    ("OVERTURE\\Allegro.wav", 1.5),
    ("OVERTURE\\Intermezzo.wav", 2.0),
    ("OVERTURE\\Finale.wav", 2.5),
])
album("DUSK", "DUSK", cover_dusk, "flute", 62, "minor", 2.5, [
    ("DUSK\\Golden Hour.wav", 2.5),
    ("DUSK\\Streetlights.wav", 2.0),
    ("DUSK\\Violet Sky.wav", 2.0),
    ("DUSK\\Long Shadows.wav", 2.5),
])
album("NIGHTOWL", "nightowl", cover_nightowl, "pluck", 50, "minor", 3.0, [
    ("nightowl\\news at midnight.wav", 1.5),
    ("nightowl\\Caller One.wav", 2.0),
    ("nightowl\\slow jam.wav", 2.5),
    ("nightowl\\Sign Off.wav", 1.5),
])
album("LOSTTAPE", "LOSTTAPE", cover_losttape, None, 0, "major", 1.0, [])
album("COUNTING", "COUNTING", cover_counting, "musicbox", 72, "major", 4.0,
      [("COUNTING\\Track%d.wav" % k, 1.0) for k in range(1, 13)])
album("MOSAIC", "MOSAIC", cover_mosaic, "bell", 67, "dorian", 4.0, [
    ("MOSAIC\\Amber.wav", 1.5),
    ("MOSAIC\\cobalt.wav", 1.5),
    ("MOSAIC\\Ochre.wav", 1.5),
    ("MOSAIC\\blue tile.wav", 2.0),
    ("MOSAIC\\Zigzag.wav", 1.5),
])
album("TINYBRASS", "TINYBRASS", cover_tinybrass, "brass", 58, "major", 4.0, [
    ("TINYBRASS\\March of the Mice.wav", 2.0),
    ("TINYBRASS\\Oompah.wav", 1.5),
    ("TINYBRASS\\Fanfare.wav", 1.5),
])
album("SNOWGLOBE", "SNOWGLOBE", cover_snowglobe, "musicbox", 76, "major", 3.0, [
    ("SNOWGLOBE\\First Snow.wav", 2.0),
    ("SNOWGLOBE\\Waltz in Ice.wav", 2.0),
    ("SNOWGLOBE\\Sleigh Bells.wav", 1.5),
])
album("PAPERMOON", "PAPERMOON", cover_papermoon, "flute", 65, "penta", 3.0, [
    ("PAPERMOON\\Paper Moon.wav", 2.0),
    ("PAPERMOON\\Folded Stars.wav", 1.5),
    ("PAPERMOON\\Crease.wav", 1.5),
])


# --------------------------------------------------------------------------

def build_disc():
    """The whole disc as {relative path with '/': bytes}, in writing order."""
    files = {}
    files["Tunebank.ini"] = crlf_text(CATALOGUE_LINES)
    files["HELP.RTF"] = HELP_RTF
    files["BG_TBNK.BMP"] = bmp24(BG_W, BG_H, background_rows())
    for alb in ALBUMS:
        stem = alb["stem"]
        ext = (lambda e: e.lower()) if stem.islower() else (lambda e: e)
        files[stem + ext(".BMP")] = canvas_bmp(finish(alb["paint"]()))
        if alb["songs"]:
            files[stem + ext(".M3U")] = crlf_text([p for p, _ in alb["songs"]])
            for path, seconds in alb["songs"]:
                title = path.split("\\")[-1][:-4]
                files[path.replace("\\", "/")] = wav_bytes(render_song(alb, title, seconds))
        if alb["base"] in NOTES_RTF:
            files[stem + ext(".RTF")] = NOTES_RTF[alb["base"]]
    files["OVERTURE.TXT"] = crlf_text(OVERTURE_TXT, "cp1252")
    return files


def finish(c):
    c.frame((0, 0, 0), 0.35)
    return c


def fail(msg):
    sys.stderr.write("make-disc: " + msg + "\n")
    sys.exit(1)


def check_target(out, files):
    """Allows only an empty or missing folder, or one holding an earlier disc from here."""
    if os.path.lexists(out) and not os.path.isdir(out):
        fail(out + " exists and is not a folder")
    if not os.path.isdir(out):
        return []
    wanted = set(files)
    for rel in files:
        parts = rel.split("/")
        for k in range(1, len(parts)):
            wanted.add("/".join(parts[:k]))
    strangers = []
    for top, dirs, names in os.walk(out):
        for name in dirs + names:
            full = os.path.join(top, name)
            rel = os.path.relpath(full, out).replace(os.sep, "/")
            if os.path.islink(full):
                fail("refusing to write through the link " + full)
            if rel not in wanted:
                strangers.append(rel)
    if strangers:
        ini = os.path.join(out, "Tunebank.ini")
        ours = False
        if os.path.isfile(ini):
            with open(ini, "rb") as f:
                ours = f.readline().rstrip(b"\r\n") == CAPTION.encode("ascii")
        if not ours:
            fail(out + " holds files this script did not make (" + strangers[0] +
                 ", ...); give an empty or new folder")
    return strangers


def write_disc(out, files):
    strangers = check_target(out, files)
    root = os.path.realpath(out)
    os.makedirs(root, exist_ok=True)
    # leftovers of an earlier version of this disc go, deepest first
    for rel in sorted(strangers, key=lambda r: -r.count("/")):
        full = os.path.join(root, *rel.split("/"))
        if os.path.isdir(full):
            if not os.listdir(full):
                os.rmdir(full)
        else:
            os.remove(full)
    for rel, data in files.items():
        full = os.path.realpath(os.path.join(root, *rel.split("/")))
        if not full.startswith(root + os.sep):
            fail("refusing to write outside " + root + ": " + rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
    return root


AUTORUN_INF = CRLF.join(["[autorun]", "open=tunebank.exe", "icon=tunebank.exe,0",
                          "label=Tunebank Demo", ""])


def main(argv):
    # --windows-program FILE puts the Windows program on the disc, with an autorun.inf.
    program = None
    if len(argv) == 4 and argv[1] == "--windows-program":
        program, argv = argv[2], [argv[0], argv[3]]
    if len(argv) != 2 or argv[1].startswith("-"):
        sys.stderr.write("usage: make-disc.py [--windows-program TUNEBANK.EXE] OUTDIR\n")
        return 2
    files = build_disc()
    if program is not None:
        with open(program, "rb") as f:
            files["tunebank.exe"] = f.read()
        files["autorun.inf"] = AUTORUN_INF.encode("ascii")
    root = write_disc(argv[1], files)
    size = sum(len(d) for d in files.values())
    print("make-disc: wrote %d files, %.1f MB, into %s" % (len(files), size / 1e6, root))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
