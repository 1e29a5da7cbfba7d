#!/usr/bin/python3
"""Station picture 1: a lit brick station behind an iron gate, Christmas Eve, under a cloudy night sky.

Writes SVG to stdout. Usage: station1.py [WIDTH HEIGHT]
The open forecourt below the fence (rows 412 to 479) is where the snow settles
and the characters walk, so it is kept free of anything tall.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg import Svg, hexc, mix  # noqa: E402

BRICK = (112, 52, 38)
MORTAR = (52, 34, 30)
SLATE = (34, 38, 50)
SNOW_LIT = (214, 222, 238)
SNOW_SHADE = (128, 140, 170)
IRON = "#101218"


def brick_pattern(s):
    pid = s.uid("brick")
    rng = s.rng
    cells = []
    for row in range(4):
        off = 0 if row % 2 == 0 else -8
        for col in range(3):
            c = mix(BRICK, (150, 70, 48), rng.random() * 0.5)
            c = mix(c, (70, 36, 30), rng.random() * 0.35)
            cells.append('<rect x="%g" y="%g" width="15" height="5" fill="%s"/>' % (off + col * 16, row * 6, hexc(c)))
    s.defs.append('<pattern id="%s" width="32" height="24" patternUnits="userSpaceOnUse">'
                  '<rect width="32" height="24" fill="%s"/>%s</pattern>' % (pid, hexc(MORTAR), "".join(cells)))
    return "url(#%s)" % pid


def snow_cap(s, x, y, w, depth=4, color=SNOW_LIT):
    """A rounded lump of snow lying on a ledge from x to x + w at height y."""
    s.add('<path d="M%g %g q%g %g %g %g q%g %g %g %g Z" fill="%s"/>' % (
        x - 1.5, y + 1, w * 0.15, -depth, w * 0.5 + 1.5, -depth, w * 0.35, 0, w * 0.5 + 1.5, depth, hexc(color)))


def station_building(s):
    brick = brick_pattern(s)
    # Main block and its darker shadowed ends give the building volume.
    s.add('<rect x="128" y="178" width="384" height="214" fill="%s"/>' % brick)
    s.add('<rect x="128" y="178" width="384" height="214" fill="%s"/>' % s.linear(
        [(0, (8, 8, 20), 0.55), (0.12, (8, 8, 20), 0.1), (0.88, (8, 8, 20), 0.1), (1, (8, 8, 20), 0.6)], 0, 0, 1, 0))
    s.add('<rect x="128" y="178" width="384" height="214" fill="%s"/>' % s.linear(
        [(0, (10, 10, 24), 0.5), (0.6, (10, 10, 24), 0.05), (1, (255, 150, 70), 0.18)]))
    # Stone string course and plinth.
    s.add('<rect x="126" y="276" width="388" height="7" fill="#6e6258"/>')
    snow_cap(s, 126, 276, 388, 3)
    s.add('<rect x="126" y="378" width="388" height="14" fill="#4a423e"/>')
    # Main roof: slate hip roof almost buried in snow.
    s.add('<path d="M116 180 L156 132 L484 132 L524 180 Z" fill="%s"/>' % hexc(SLATE))
    s.add('<path d="M114 178 Q140 150 158 128 L482 128 Q500 150 526 178 Q470 170 320 173 Q170 170 114 178 Z" fill="%s"/>' % s.linear(
        [(0, SNOW_LIT, 1), (0.5, mix(SNOW_LIT, SNOW_SHADE, 0.5), 1), (1, mix(SNOW_SHADE, (40, 46, 70), 0.3), 1)]))
    # Wind-carved ripples and the shade of the tower on the snow.
    clip = s.uid("roof")
    s.defs.append('<clipPath id="%s"><path d="M116 180 L156 132 L484 132 L524 180 Z"/></clipPath>' % clip)
    s.add('<g clip-path="url(#%s)">' % clip)
    for (x, y, w) in ((170, 150, 60), (236, 160, 48), (404, 146, 70), (452, 164, 40), (200, 168, 80), (420, 170, 60)):
        s.add('<ellipse cx="%d" cy="%d" rx="%d" ry="1.6" fill="%s" opacity="0.45"/>' % (x, y, w, hexc(SNOW_SHADE)))
    s.add('<path d="M356 130 L392 130 L410 176 L356 176 Z" fill="%s" opacity="0.35"/>' % hexc((60, 70, 110)))
    s.add('</g>')
    # Dormers with lit windows.
    for x in (214, 410):
        s.add('<path d="M%d 170 L%d 146 L%d 134 L%d 146 L%d 170 Z" fill="%s"/>' % (x - 2, x - 2, x + 14, x + 30, x + 30, hexc(SLATE)))
        s.lit_window(x + 5, 148, 18, 20, arched=False, panes=(2, 2), spill=False)
        s.add('<path d="M%d 147 L%d 132 L%d 147 L%d 147 L%d 137 L%d 147 Z" fill="%s"/>' % (
            x - 5, x + 14, x + 33, x + 28, x + 14, x, hexc(SNOW_LIT)))
        s.glow(x + 14, 158, 30, (255, 180, 90), 0.25)
    s.add('<path d="M114 178 Q320 168 526 178 L526 183 Q320 176 114 183 Z" fill="#2a2a34"/>')
    for x in range(132, 512, 9):  # icicles under the eaves
        h = 3 + (x * 7919 % 11) * 0.7
        s.add('<path d="M%g 182 l2 0 l-1 %g Z" fill="#b8c6de" opacity="0.8"/>' % (x, h))
    # Chimneys, with the smoke of the stoves drifting off with the wind.
    for cx in (190, 448):
        s.add('<path d="M%d 102 q2 -16 12 -24 q12 -8 18 -22 q8 -14 30 -20" stroke="#8890a8" stroke-width="13" fill="none" '
              'stroke-linecap="round" opacity="0.22" filter="%s"/>' % (cx + 8, s.blur(6)))
    for cx in (190, 448):
        s.add('<rect x="%d" y="108" width="16" height="28" fill="%s"/>' % (cx, brick))
        s.add('<rect x="%d" y="108" width="16" height="28" fill="#000" opacity="0.35"/>' % cx)
        s.add('<rect x="%d" y="104" width="20" height="5" fill="#5a5048"/>' % (cx - 2))
        snow_cap(s, cx - 2, 104, 20, 4)
    # Central tower with a lit clock.
    s.add('<rect x="284" y="64" width="72" height="116" fill="%s"/>' % brick)
    s.add('<rect x="284" y="64" width="72" height="116" fill="%s"/>' % s.linear(
        [(0, (8, 8, 20), 0.45), (0.5, (8, 8, 20), 0.1), (1, (8, 8, 20), 0.5)], 0, 0, 1, 0))
    s.add('<rect x="280" y="62" width="80" height="6" fill="#6e6258"/>')
    s.add('<path d="M276 64 L320 18 L364 64 Z" fill="%s"/>' % hexc(SLATE))
    s.add('<path d="M274 65 L320 16 L330 27 Q318 40 310 58 Q296 62 274 65 Z" fill="%s"/>' % hexc(SNOW_LIT))
    s.add('<path d="M330 27 L366 65 Q340 60 310 58 Q318 40 330 27 Z" fill="%s"/>' % hexc(SNOW_SHADE))
    s.add('<line x1="320" y1="16" x2="320" y2="2" stroke="%s" stroke-width="1.5"/>' % IRON)
    s.add('<path d="M320 4 l9 3 l-9 3 Z" fill="%s"/>' % IRON)
    s.glow(320, 108, 46, (255, 220, 150), 0.5)
    s.add('<circle cx="320" cy="108" r="21" fill="#3e3630"/>')
    s.add('<circle cx="320" cy="108" r="18" fill="%s"/>' % s.radial(
        [(0, (255, 246, 214), 1), (0.8, (246, 222, 160), 1), (1, (210, 170, 110), 1)]))
    for k in range(12):
        import math
        a = k * math.pi / 6
        s.add('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#3a2a20" stroke-width="1.3"/>' % (
            320 + 14 * math.sin(a), 108 - 14 * math.cos(a), 320 + 16.5 * math.sin(a), 108 - 16.5 * math.cos(a)))
    # Nearly midnight on Christmas Eve: five to twelve.
    s.add('<line x1="320" y1="108" x2="320" y2="96" stroke="#2a1e18" stroke-width="2.2" stroke-linecap="round"/>')
    s.add('<line x1="320" y1="108" x2="312" y2="93.5" stroke="#2a1e18" stroke-width="1.4" stroke-linecap="round"/>')
    s.lit_window(308, 142, 24, 30, arched=True, panes=(2, 2), spill=False)
    # Upper floor windows.
    for x in (146, 184, 222, 394, 432, 470):
        s.lit_window(x, 202, 22, 50, arched=True, panes=(2, 3), warm=0.8 if x in (184, 432) else 1.0,
                     curtain=x in (146, 470))
    for x in (296, 326):
        s.lit_window(x, 202, 18, 50, arched=True, panes=(1, 3))
    # Ground floor: tall arched windows either side of the entrance, their light lying on the snow below.
    for x in (146, 190, 234, 380, 424, 468):
        s.lit_window(x, 302, 26, 62, arched=True, panes=(2, 4))
        s.glow(x + 13, 404, 30, (255, 180, 100), 0.35, sy=7)
    # Entrance: a deep arch with glazed doors, a canopy, and the wreath.
    s.glow(320, 350, 90, (255, 170, 80), 0.45, sy=60)
    s.add('<path d="M282 392 L282 326 A38 38 0 0 1 358 326 L358 392 Z" fill="#6a5a50"/>')
    s.add('<path d="M290 392 L290 328 A30 30 0 0 1 350 328 L350 392 Z" fill="%s"/>' % s.linear(
        [(0, (255, 230, 170), 1), (1, (230, 140, 60), 1)]))
    s.add('<path d="M290 330 L350 330" stroke="#3a2418" stroke-width="2"/>')
    s.add('<rect x="295" y="334" width="23" height="58" fill="none" stroke="#3a2418" stroke-width="2.5"/>')
    s.add('<rect x="322" y="334" width="23" height="58" fill="none" stroke="#3a2418" stroke-width="2.5"/>')
    s.add('<path d="M297 346 h19 M324 346 h19 M297 362 h19 M324 362 h19" stroke="#3a2418" stroke-width="1.2"/>')
    s.wreath(320, 312, 11)
    # Name board over the entrance, in warm light.
    s.add('<rect x="262" y="282" width="116" height="14" rx="2" fill="#1d2a22" stroke="#b89a60" stroke-width="1"/>')
    s.add('<text x="320" y="293.5" font-family="IPAGothic" font-size="11" fill="#f4e6c0" text-anchor="middle" '
          'letter-spacing="3">ゆきひばり駅</text>')
    snow_cap(s, 262, 282, 116, 3)
    # Steps of the entrance.
    for i, y in enumerate((392, 396, 400)):
        s.add('<rect x="%d" y="%d" width="%d" height="4" fill="%s"/>' % (272 - i * 6, y, 96 + i * 12, hexc(mix(SNOW_SHADE, SNOW_LIT, 0.3 + i * 0.15))))
    # Lanterns either side of the door.
    for x in (270, 370):
        s.glow(x, 330, 40, (255, 190, 100), 0.6)
        s.add('<rect x="%d" y="322" width="8" height="14" rx="1" fill="#ffe4a8" stroke="%s" stroke-width="1.5"/>' % (x - 4, IRON))


def gate_and_fence(s, base=412):
    top = base - 50
    # Iron railings with spear tips, broken by the open gate between the pillars.
    bars = []
    for x in list(range(4, 224, 8)) + list(range(420, 640, 8)):
        bars.append('M%d %d V%d' % (x, base, top))
        bars.append('M%d %d l-2 4 h4 Z' % (x, top - 4))
    s.add('<path d="%s" stroke="%s" stroke-width="1.8" fill="%s"/>' % (" ".join(bars), IRON, IRON))
    for y in (top + 5, base - 8):
        s.add('<rect x="0" y="%d" width="226" height="2.5" fill="%s"/><rect x="418" y="%d" width="222" height="2.5" fill="%s"/>' % (
            y, IRON, y, IRON))
        snow_cap(s, 0, y, 226, 2.5, SNOW_SHADE)
        snow_cap(s, 418, y, 222, 2.5, SNOW_SHADE)
    # Stone-capped brick pillars, each with a lamp.
    brick = brick_pattern(s)
    for x in (226, 396):
        s.add('<rect x="%d" y="%d" width="22" height="%d" fill="%s"/>' % (x, top - 22, base - top + 22, brick))
        s.add('<rect x="%d" y="%d" width="22" height="%d" fill="%s"/>' % (x, top - 22, base - top + 22, s.linear(
            [(0, (0, 0, 0), 0.1), (1, (0, 0, 0), 0.55)], 0, 0, 1, 0)))
        s.add('<rect x="%d" y="%d" width="28" height="6" fill="#6e6660"/>' % (x - 3, top - 26))
        snow_cap(s, x - 3, top - 26, 28, 4)
        s.lamp_post(x + 11, top - 28, top - 36, scale=0.8)
    # The gate leaves stand open, folded back against the railings.
    for (x0, d) in ((248, 1), (396, -1)):
        pts = []
        for i in range(6):
            x = x0 + d * (i * 3.2)
            pts.append('M%.1f %d V%d' % (x, base - 2 + i * 0.6, top + 6 - i * 0.8))
        s.add('<path d="%s" stroke="%s" stroke-width="1.6"/>' % (" ".join(pts), IRON))
        s.add('<path d="M%d %d l%g 4 M%d %d l%g 3" stroke="%s" stroke-width="2"/>' % (
            x0, top + 8, d * 17, x0, base - 8, d * 17, IRON))
    # Wrought-iron arch over the gateway with a hanging lantern.
    s.add('<path d="M248 %d Q322 %d 396 %d" stroke="%s" stroke-width="3" fill="none"/>' % (top - 14, top - 58, top - 14, IRON))
    s.add('<path d="M248 %d Q322 %d 396 %d" stroke="%s" stroke-width="1.5" fill="none"/>' % (top - 6, top - 46, top - 6, IRON))
    s.add('<path d="M252 %d Q322 %d 392 %d" stroke="%s" stroke-width="1.8" fill="none" opacity="0.8"/>' % (top - 16, top - 61, top - 16, hexc(SNOW_SHADE)))
    for x in range(258, 392, 12):
        s.add('<circle cx="%d" cy="%.1f" r="3.5" fill="none" stroke="%s" stroke-width="1"/>' % (x, top - 10 - 26 * (1 - ((x - 322) / 74.0) ** 2), IRON))


def forecourt(s, top=412):
    s.snow_ground(top, 480, base=(78, 86, 118), far=(56, 62, 90), seed=5)
    # The gate's path, trodden down, leading out of the picture.
    s.add('<path d="M262 %d L382 %d L470 480 L170 480 Z" fill="%s"/>' % (top, top, s.linear(
        [(0, (70, 72, 96), 0.7), (1, (96, 98, 124), 0.5)])))
    s.glow(322, top + 4, 120, (255, 170, 90), 0.30, sy=18)
    rng = s.rng
    pts = []
    for i in range(14):
        pts.append((300 + rng.uniform(-4, 4) + i * 1.5, top + 6 + i * 4.6))
    s.footprints(pts)


def build():
    s = Svg(seed=250)
    s.sky(300, seed=41, moon=(96, 70))
    # Far town in two layers, hazier further away.
    s.far_town(318, -10, 650, (28, 30, 48), (76, 84, 110), (150, 100, 60), seed=3, hmin=30, hmax=90, windows=0.18)
    s.add('<rect y="200" width="640" height="130" fill="%s"/>' % s.linear([(0, (40, 40, 60), 0), (1, (40, 40, 60), 0.35)]))
    s.far_town(340, -20, 660, (18, 20, 32), (96, 104, 132), (200, 130, 70), seed=9, hmin=24, hmax=62, windows=0.3)
    # Snowy ground of the station yard.
    s.snow_ground(330, 412, base=(70, 78, 110), far=(46, 52, 78), seed=7)
    # Trees around the building.
    s.conifer(560, 398, 96, (14, 30, 26), (150, 162, 190), tiers=5)
    s.conifer(598, 404, 70, (12, 26, 22), (140, 150, 180), tiers=4)
    station_building(s)
    s.bare_tree(40, 360, 170, "#0e0f16", "#8f9ab6", seed=4, lean=0.08)
    s.conifer(84, 404, 128, (16, 40, 30), (170, 182, 206), tiers=6, lights=True, star=True)
    s.glow(84, 400, 80, (255, 190, 110), 0.25, sy=14)
    gate_and_fence(s)
    forecourt(s)
    # Street lamps in the forecourt, at the sides where they frame the scene.
    s.lamp_post(26, 478, 300, double=True, scale=1.1)
    s.lamp_post(614, 478, 300, double=True, scale=1.1)
    s.vignette(0.45)
    return s


def main():
    width, height = (int(sys.argv[1]), int(sys.argv[2])) if len(sys.argv) == 3 else (640, 480)
    sys.stdout.write(build().text(width, height))


if __name__ == "__main__":
    main()
