#!/usr/bin/python3
"""Station picture 2: a stone station hall with three lit arches above a flight of steps, Christmas Eve.

Writes SVG to stdout. Usage: station2.py [WIDTH HEIGHT]
The street at the bottom (rows 436 to 479) is where the snow settles and the
characters walk; the steps rise behind it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg import Svg, hexc, mix  # noqa: E402

STONE = (122, 108, 96)
STONE_DARK = (70, 62, 60)
SNOW_LIT = (214, 222, 238)
SNOW_SHADE = (128, 140, 170)
IRON = "#101218"


def ashlar(s, x, y, w, h, base=STONE):
    """Dressed stone wall: courses of blocks, shaded dark above and warm below where the lamps reach."""
    pid = s.uid("ash")
    rng = s.rng
    cells = []
    for row in range(4):
        off = 0 if row % 2 == 0 else -14
        for col in range(3):
            c = mix(base, (150, 136, 120), rng.random() * 0.35)
            c = mix(c, (90, 80, 76), rng.random() * 0.3)
            cells.append('<rect x="%g" y="%g" width="27" height="9" fill="%s"/>' % (off + col * 28, row * 10, hexc(c)))
    s.defs.append('<pattern id="%s" width="56" height="40" patternUnits="userSpaceOnUse">'
                  '<rect width="56" height="40" fill="%s"/>%s</pattern>' % (pid, hexc(STONE_DARK), "".join(cells)))
    s.add('<rect x="%g" y="%g" width="%g" height="%g" fill="url(#%s)"/>' % (x, y, w, h, pid))
    s.add('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (x, y, w, h, s.linear(
        [(0, (8, 10, 26), 0.72), (0.55, (8, 10, 26), 0.35), (1, (255, 150, 70), 0.12)])))


def snow_cap(s, x, y, w, depth=4, color=SNOW_LIT):
    s.add('<path d="M%g %g q%g %g %g %g q%g %g %g %g Z" fill="%s"/>' % (
        x - 1.5, y + 1, w * 0.15, -depth, w * 0.5 + 1.5, -depth, w * 0.35, 0, w * 0.5 + 1.5, depth, hexc(color)))


def cornice(s, x, y, w):
    s.add('<rect x="%g" y="%g" width="%g" height="6" fill="#5e5550"/>' % (x - 4, y, w + 8))
    s.add('<rect x="%g" y="%g" width="%g" height="3" fill="#2e2a2c"/>' % (x - 2, y + 6, w + 4))
    snow_cap(s, x - 4, y, w + 8, 4)


def lit_arch(s, x, y, w, h):
    """A great arched opening of the hall, full of warm light, with the hall's lamps and a ticket window inside."""
    r = w / 2
    path = "M%g %g L%g %g A%g %g 0 0 1 %g %g L%g %g Z" % (x, y + h, x, y + r, r, r, x + w, y + r, x + w, y + h)
    s.glow(x + w / 2, y + h * 0.6, w * 1.3, (255, 170, 80), 0.35, sy=h * 0.9)
    s.add('<path d="%s" fill="%s"/>' % (path, s.linear([(0, (255, 226, 160), 1), (0.7, (236, 160, 80), 1), (1, (180, 100, 50), 1)])))
    # The back wall of the hall: a darker band with a lit opening in it.
    s.add('<rect x="%g" y="%g" width="%g" height="%g" fill="#b0683a" opacity="0.55"/>' % (x + 4, y + h * 0.55, w - 8, h * 0.45))
    s.add('<rect x="%g" y="%g" width="%g" height="%g" fill="#fff0c8" opacity="0.8"/>' % (x + w * 0.3, y + h * 0.62, w * 0.4, h * 0.2))
    # A hanging lamp.
    s.add('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="#5a3418" stroke-width="1"/>' % (x + r, y + 4, x + r, y + h * 0.32))
    s.glow(x + r, y + h * 0.36, 14, (255, 250, 220), 0.9)
    s.add('<path d="M%g %g l6 6 h-12 Z" fill="#5a3418"/>' % (x + r, y + h * 0.32))
    # Glazing of the fanlight.
    s.add('<path d="M%g %g A%g %g 0 0 1 %g %g" stroke="#3a2418" stroke-width="1.8" fill="none"/>' % (x + 6, y + r, r - 6, r - 6, x + w - 6, y + r))
    for k in range(1, 6):
        a = math.pi * k / 6
        s.add('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#3a2418" stroke-width="1.3"/>' % (
            x + r, y + r, x + r - (r - 1) * math.cos(a), y + r - (r - 1) * math.sin(a)))
    s.add('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="#3a2418" stroke-width="2"/>' % (x, y + r, x + w, y + r))
    # Stone voussoirs round the arch.
    s.add('<path d="M%g %g A%g %g 0 0 1 %g %g" stroke="#8a7c70" stroke-width="6" fill="none"/>' % (x - 3, y + r, r + 3, r + 3, x + w + 3, y + r))
    s.add('<rect x="%g" y="%g" width="10" height="8" fill="#a89888"/>' % (x + r - 5, y - 7))


def traveller(s, x, feet, h, facing=1, case=False):
    """A backlit figure in a coat, standing in the hall."""
    u = h / 45.0
    c = "#3a2218"
    s.add('<path d="M%g %g L%g %g L%g %g L%g %g Z" fill="%s"/>' % (
        x - 5 * u, feet - 33 * u, x - 7 * u, feet - 8 * u, x + 7 * u, feet - 8 * u, x + 5 * u, feet - 33 * u, c))
    s.add('<path d="M%g %g v%g M%g %g v%g" stroke="%s" stroke-width="%g"/>' % (
        x - 2.5 * u, feet - 9 * u, 9 * u, x + 2.5 * u, feet - 9 * u, 9 * u, c, 2.4 * u))
    s.add('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (x + facing * 0.5 * u, feet - 38 * u, 4.2 * u, c))
    s.add('<path d="M%g %g h%g l%g %g h%g Z" fill="%s"/>' % (x - 6 * u, feet - 40 * u, 12 * u, -2 * u, -4 * u, -8 * u, c))
    if case:
        s.add('<rect x="%g" y="%g" width="%g" height="%g" rx="1" fill="%s"/>' % (x + facing * 8 * u - 4 * u, feet - 11 * u, 8 * u, 10 * u, c))


def station_hall(s):
    # Wings.
    for x in (92, 448):
        ashlar(s, x, 196, 100, 180)
        for wx in (x + 14, x + 58):
            s.lit_window(wx, 222, 26, 48, arched=True, panes=(2, 3), warm=0.8)
            s.lit_window(wx, 300, 26, 56, arched=True, panes=(2, 3))
        cornice(s, x, 190, 100)
        s.add('<rect x="%d" y="280" width="100" height="5" fill="#6a5e56"/>' % x)
        snow_cap(s, x, 280, 100, 3)
        # balustrade on the roof line
        s.add('<rect x="%d" y="172" width="100" height="4" fill="#5e5550"/>' % x)
        for bx in range(x + 4, x + 100, 8):
            s.add('<rect x="%d" y="176" width="4" height="14" rx="2" fill="#4e4644"/>' % bx)
        snow_cap(s, x, 172, 100, 4)
    # Central hall: taller, with a pediment and a clock.
    ashlar(s, 192, 150, 256, 226)
    s.add('<rect x="192" y="150" width="256" height="226" fill="%s"/>' % s.linear(
        [(0, (0, 0, 0), 0.3), (0.1, (0, 0, 0), 0), (0.9, (0, 0, 0), 0), (1, (0, 0, 0), 0.3)], 0, 0, 1, 0))
    for x in (214, 290, 366):
        lit_arch(s, x, 250, 60, 126)
    traveller(s, 236, 376, 44, 1, case=True)
    traveller(s, 310, 376, 46, 1)
    traveller(s, 326, 376, 38, -1)
    traveller(s, 404, 376, 45, -1)
    # pilasters between arches
    for x in (200, 278, 354, 430):
        s.add('<rect x="%d" y="246" width="10" height="130" fill="#7a6c62"/>' % x)
        s.add('<rect x="%d" y="246" width="10" height="130" fill="%s"/>' % (x, s.linear(
            [(0, (0, 0, 0), 0), (1, (0, 0, 0), 0.4)], 0, 0, 1, 0)))
    cornice(s, 192, 236, 256)
    # Upper storey of the hall: a row of small lit windows.
    for x in range(214, 430, 38):
        s.lit_window(x, 172, 22, 40, arched=True, panes=(2, 2), warm=0.9)
    cornice(s, 192, 144, 256)
    # Pediment with a clock.
    s.add('<path d="M184 146 L320 82 L456 146 Z" fill="#6a5e58"/>')
    s.add('<path d="M200 140 L320 94 L440 140 Z" fill="#3a3436"/>')
    s.add('<path d="M182 147 L320 80 L458 147 L452 148 L320 88 L188 148 Z" fill="%s"/>' % hexc(SNOW_LIT))
    s.add('<path d="M182 146 L320 79 L325 82 L200 140 Z" fill="%s" opacity="0.5"/>' % hexc(SNOW_LIT))
    s.glow(320, 122, 40, (255, 220, 150), 0.5)
    s.add('<circle cx="320" cy="122" r="17" fill="#2e2a28"/>')
    s.add('<circle cx="320" cy="122" r="14.5" fill="%s"/>' % s.radial(
        [(0, (255, 246, 214), 1), (0.85, (246, 222, 160), 1), (1, (200, 160, 100), 1)]))
    for k in range(12):
        a = k * math.pi / 6
        s.add('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#3a2a20" stroke-width="1.1"/>' % (
            320 + 11 * math.sin(a), 122 - 11 * math.cos(a), 320 + 13.5 * math.sin(a), 122 - 13.5 * math.cos(a)))
    s.add('<line x1="320" y1="122" x2="320" y2="112" stroke="#2a1e18" stroke-width="2" stroke-linecap="round"/>')
    s.add('<line x1="320" y1="122" x2="313" y2="111" stroke="#2a1e18" stroke-width="1.3" stroke-linecap="round"/>')
    # Flagpole finial and a garland of lights along the cornice.
    s.add('<line x1="320" y1="80" x2="320" y2="58" stroke="%s" stroke-width="1.6"/>' % IRON)
    s.add('<circle cx="320" cy="57" r="2.5" fill="#c0a060"/>')
    rng = s.rng
    cols = [(255, 210, 120), (255, 90, 70), (140, 210, 255), (150, 255, 140)]
    for i in range(33):
        x = 194 + i * 7.8
        y = 242 + 5 * math.sin(i * math.pi / 4) ** 2
        c = cols[i % 4]
        s.glow(x, y, 5, c, 0.8)
        s.add('<circle cx="%.1f" cy="%.1f" r="1" fill="%s"/>' % (x, y, hexc(mix(c, (255, 255, 255), 0.5))))
    # Wreaths over the two side arches.
    s.wreath(244, 226, 8)
    s.wreath(396, 226, 8)
    # Name board over the middle arch.
    s.add('<rect x="272" y="220" width="96" height="13" rx="2" fill="#1d2a22" stroke="#b89a60" stroke-width="1"/>')
    s.add('<text x="320" y="230.5" font-family="IPAGothic" font-size="10" fill="#f4e6c0" text-anchor="middle" '
          'letter-spacing="3">ゆきひばり駅</text>')
    # Terrace in front of the hall.
    s.add('<rect x="80" y="376" width="480" height="6" fill="#5a524e"/>')
    s.add('<rect x="80" y="368" width="480" height="10" fill="%s"/>' % s.linear([(0, SNOW_SHADE, 1), (1, SNOW_LIT, 1)]))


def steps(s):
    """A flight of steps between two stone cheek walls: snowy treads lit warm from the hall, dark risers."""
    n = 6
    for i in range(n):
        y = 382 + i * 9
        x0 = 150 - i * 6
        w = 640 - 2 * x0
        s.add('<rect x="%d" y="%d" width="%d" height="5" fill="%s"/>' % (x0, y, w, hexc(mix((52, 48, 58), (92, 74, 66), i / n))))
        s.add('<rect x="%d" y="%d" width="%d" height="4" fill="%s"/>' % (x0, y + 5, w, s.linear(
            [(0, mix(SNOW_SHADE, (0, 0, 0), 0.3), 1), (0.25, mix(SNOW_LIT, (255, 200, 140), 0.22), 1),
             (0.75, mix(SNOW_LIT, (255, 200, 140), 0.22), 1), (1, mix(SNOW_SHADE, (0, 0, 0), 0.3), 1)], 0, 0, 1, 0)))
    # Light from the arches poured down the steps.
    s.glow(320, 404, 170, (255, 170, 90), 0.25, sy=26)
    s.footprints([(306 + (i % 2) * 12, 388 + i * 9) for i in range(6)], color=(70, 60, 70))
    # Cheek walls either side, stepping down with the flight, snow along their tops.
    for (x, d) in ((150, -1), (490, 1)):
        top = [(x, 372), (x + d * 36, 424), (x + d * 36, 436)]
        outer = x + d * 24
        s.add('<path d="M%d 372 L%d 372 L%d 412 L%d 436 L%d 436 L%d 382 Z" fill="#3e383c"/>' % (
            x, outer, outer + d * 14, outer + d * 14, x + d * 6 - d * 6, x))
        s.add('<path d="M%d 368 L%d 368 L%d 408 L%d 412 L%d 373 L%d 373 Z" fill="%s"/>' % (
            x - d * 1, outer + d * 1, outer + d * 15, outer + d * 13, outer, x, hexc(SNOW_LIT)))
        # a square post at the foot carrying a lamp
        px = outer + d * 4
        s.add('<rect x="%d" y="404" width="22" height="32" fill="#4a4246"/>' % (px - 11 + d * 8))
        s.add('<rect x="%d" y="400" width="26" height="5" fill="#5e5852"/>' % (px - 13 + d * 8))
        snow_cap(s, px - 13 + d * 8, 400, 26, 4)
        s.lamp_post(px + d * 8, 400, 318, double=True, scale=0.95, pool=0)


def street(s, top=436):
    s.snow_ground(top, 480, base=(80, 86, 116), far=(62, 66, 92), seed=12)
    # The kerb and two softened wheel ruts.
    s.add('<rect y="%d" width="640" height="3" fill="#3e4256"/>' % top)
    s.add('<rect y="%d" width="640" height="2" fill="%s"/>' % (top - 2, hexc(SNOW_LIT)))
    for y in (458, 472):
        s.add('<rect y="%d" width="640" height="3" fill="#4a5070" opacity="0.55"/>' % y)
    # Light of the hall and of the lamps by the steps, lying on the street.
    s.glow(320, 446, 220, (255, 170, 90), 0.3, sy=22)
    for x in (118, 522):
        s.glow(x, 444, 90, (255, 200, 120), 0.4, sy=16)
    # Snow heaped along the kerb by the shovels.
    rng = s.rng
    for x in range(-10, 650, 26):
        w = rng.uniform(18, 34)
        s.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s"/>' % (
            x, top + 1.5, w, rng.uniform(2, 4), hexc(mix(SNOW_SHADE, SNOW_LIT, rng.uniform(0.2, 0.7)))))


def build():
    s = Svg(seed=251)
    s.sky(296, seed=77, moon=(520, 58), town_glow=(130, 76, 56))
    s.far_town(300, -10, 650, (26, 28, 46), (70, 78, 104), (150, 100, 60), seed=21, hmin=40, hmax=110, windows=0.2)
    # a church spire far off on the left
    s.add('<path d="M40 300 L40 200 L52 170 L64 200 L64 300 Z" fill="#1c1e30"/>')
    s.add('<path d="M52 170 L52 140" stroke="#1c1e30" stroke-width="2"/>')
    s.add('<rect y="180" width="640" height="130" fill="%s"/>' % s.linear([(0, (40, 40, 60), 0), (1, (40, 40, 60), 0.3)]))
    s.far_town(330, -20, 660, (16, 18, 30), (96, 104, 132), (210, 140, 70), seed=23, hmin=40, hmax=96, windows=0.32)
    s.snow_ground(330, 440, base=(66, 72, 102), far=(44, 50, 76), seed=8)
    s.bare_tree(58, 372, 190, "#0d0e15", "#8f9ab6", seed=15, lean=-0.05)
    s.bare_tree(590, 372, 170, "#0d0e15", "#8f9ab6", seed=16, lean=0.1)
    station_hall(s)
    steps(s)
    # A big lit tree on the right of the forecourt.
    s.conifer(588, 436, 160, (16, 40, 30), (170, 182, 206), tiers=7, lights=True, star=True)
    s.glow(588, 434, 90, (255, 190, 110), 0.3, sy=14)
    street(s)
    s.vignette(0.45)
    return s


def main():
    width, height = (int(sys.argv[1]), int(sys.argv[2])) if len(sys.argv) == 3 else (640, 480)
    sys.stdout.write(build().text(width, height))


if __name__ == "__main__":
    main()
