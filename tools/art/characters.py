#!/usr/bin/python3
"""Draws the two walking characters and packs them into the character sheet.

Every frame is a pose of a small skeleton (hips, knees, feet, shoulders,
elbows, head tilt) with the winter clothes drawn as shapes over it. Feet are
placed first and the knees found from them, so a foot on the ground moves
back by exactly the distance the actor moves on the screen per frame and
does not slide. The poses become one SVG of the whole sheet, rasterised with
rsvg-convert, cut to hard silhouettes (black is the only transparent colour),
reduced to 256 colours and written as a BRD block with an RLE8 picture.

Usage: tools/art/characters.py OUT.brd [--png SHEET.png] [--contact CONTACT.png]
       [--svg SHEET.svg] [--strip SEQ:DX:STRIP.png ...] [--gif SEQ:DX:WALK.gif ...]
--contact shows all 80 frames; --strip places one sequence's frames where the
actor's moves (DX pixels a frame) put them over ticks on the ground; --gif
plays it at the saver's speed.
"""
import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from rle8 import encode_row  # noqa: E402

SHEET_W, SHEET_H = 768, 1120
FRAMES_PER_SEQ = 8

# (top, height, left of frame j, width) of the ten rows of frames.
ROWS = [
    (0, 112, lambda j: 96 * j, 80),
    (112, 112, lambda j: 96 * j + 16, 80),
    (224, 112, lambda j: 96 * j + 16, 64),
    (336, 112, lambda j: 96 * j, 96),
    (448, 112, lambda j: 96 * j, 96),
    (576, 96, lambda j: 64 * j, 64),
    (688, 96, lambda j: 64 * j, 64),
    (800, 96, lambda j: 64 * j, 64),
    (912, 96, lambda j: 64 * j, 64),
    (1024, 96, lambda j: 64 * j, 64),
]

# The block's header as the loader and the other tools know it: three words
# the loader skips, the table counts and the picture's size. The picture's
# run-length data is padded to exactly this size.
HEADER_WORDS = (1732, 452, 68, 80, 10, 96, 277580)
PICTURE_DATA_SIZE = 277580 - 40 - 1024
PELS_PER_METRE = 2834

OUTLINE = (40, 22, 34)


def frame_rect(frame):
    top, height, left, width = ROWS[frame // FRAMES_PER_SEQ]
    x = left(frame % FRAMES_PER_SEQ)
    return x, top, x + width, top + height


# ---------------------------------------------------------------- geometry

def rot(vx, vy, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return vx * c - vy * s, vx * s + vy * c


def down_dir(deg):
    """Unit vector pointing down, turned forward (+x) by deg."""
    a = math.radians(deg)
    return math.sin(a), -math.cos(a)


def solve_knee(hip, ankle, thigh, shin, forward=1.0):
    """Knee of a two-bone leg, bending towards +x (or -x with forward -1)."""
    dx, dy = ankle[0] - hip[0], ankle[1] - hip[1]
    d = math.hypot(dx, dy)
    d = max(abs(thigh - shin) + 0.01, min(thigh + shin - 0.01, d))
    a = math.acos(max(-1.0, min(1.0, (thigh * thigh + d * d - shin * shin) / (2 * thigh * d))))
    ux, uy = dx / math.hypot(dx, dy), dy / math.hypot(dx, dy)
    kx, ky = rot(ux, uy, math.degrees(a) * forward)
    return hip[0] + thigh * kx, hip[1] + thigh * ky


def reach_ok(hip, ankle, thigh, shin):
    return math.hypot(ankle[0] - hip[0], ankle[1] - hip[1]) <= thigh + shin + 0.05


# ---------------------------------------------------------------- SVG output
# Figure coordinates: x forward, y up, origin on the ground under the body.

def P(pt):
    return "%.2f,%.2f" % (pt[0], -pt[1])


def rgb(c):
    return "#%02x%02x%02x" % c


def shade(c, f):
    return tuple(max(0, min(255, int(round(v * f)))) for v in c)


def smooth_path(pts, closed=True):
    """Catmull-Rom spline through the points as cubic Bezier segments."""
    n = len(pts)
    out = ["M" + P(pts[0])]
    last = n if closed else n - 1
    for i in range(last):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        out.append("C" + P(c1) + " " + P(c2) + " " + P(p2))
    if closed:
        out.append("Z")
    return " ".join(out)


def shape(pts, fill, edge=None, smooth=True, width=1.0):
    d = smooth_path(pts) if smooth else "M" + " L".join(P(p) for p in pts) + " Z"
    stroke = ' stroke="%s" stroke-width="%.2f" stroke-linejoin="round"' % (rgb(edge), width) if edge else ""
    return '<path d="%s" fill="%s"%s/>' % (d, rgb(fill), stroke)


def limb(pts, color, width, edge=None):
    """A stroked polyline with round ends, drawn over a slightly wider darker one."""
    d = "M" + " L".join(P(p) for p in pts)
    out = []
    if edge:
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%.2f" stroke-linecap="round" '
                   'stroke-linejoin="round"/>' % (d, rgb(edge), width + 1.6))
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%.2f" stroke-linecap="round" '
               'stroke-linejoin="round"/>' % (d, rgb(color), width))
    return "".join(out)


def circle(c, r, fill, edge=None, width=1.0):
    stroke = ' stroke="%s" stroke-width="%.2f"' % (rgb(edge), width) if edge else ""
    return '<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"%s/>' % (c[0], -c[1], r, rgb(fill), stroke)


def ellipse(c, rx, ry, deg, fill, edge=None, width=1.0):
    stroke = ' stroke="%s" stroke-width="%.2f"' % (rgb(edge), width) if edge else ""
    return ('<ellipse cx="0" cy="0" rx="%.2f" ry="%.2f" fill="%s"%s transform="translate(%.2f,%.2f) rotate(%.2f)"/>'
            % (rx, ry, rgb(fill), stroke, c[0], -c[1], -deg))


# ---------------------------------------------------------------- characters

GROWN_UP = dict(
    thigh=23.0, shin=22.0, ankle=3.0, torso=29.0, neck=3.0, head=8.0,
    upper_arm=15.0, forearm=13.0, hand=3.2, leg_w=8.0, arm_w=6.5,
    coat=(200, 40, 46), coat_dark=(150, 26, 40), coat_light=(236, 92, 76), toggle=(246, 226, 170),
    coat_back=9.5, coat_front=9.5, hem=-15.0, hood=True,
    trousers=(120, 82, 58), boots=(84, 48, 34), sole=(58, 36, 30), boot_len=12.0,
    scarf=(246, 186, 46), scarf_stripe=(252, 240, 206), scarf_len=19.0,
    hat=(240, 170, 40), hat_rim=(204, 128, 30), pompom=(252, 246, 228), earflaps=False,
    mitten=(240, 170, 40), skin=(248, 204, 168), cheek=(240, 142, 128), hair=(118, 64, 36),
)

CHILD = dict(
    thigh=15.0, shin=14.0, ankle=2.5, torso=20.0, neck=1.5, head=8.5,
    upper_arm=10.0, forearm=9.0, hand=2.8, leg_w=6.5, arm_w=5.5,
    coat=(248, 146, 34), coat_dark=(204, 98, 24), coat_light=(252, 196, 96), toggle=(120, 60, 30),
    coat_back=7.5, coat_front=8.0, hem=-4.0, hood=False,
    trousers=(72, 104, 178), boots=(206, 44, 44), sole=(120, 24, 30), boot_len=9.0,
    scarf=(214, 40, 52), scarf_stripe=(248, 246, 240), scarf_len=12.0,
    hat=(214, 40, 56), hat_rim=(248, 246, 240), pompom=(252, 252, 248), earflaps=True,
    mitten=(214, 40, 56), skin=(250, 210, 176), cheek=(244, 130, 120), hair=(196, 120, 50),
)


class Pose:
    def __init__(self, **kw):
        self.hip = (0.0, 40.0)
        self.lean = 0.0
        self.feet = [(0.0, 0.0, 0.0), (0.0, 0.0, 0.0)]  # near, far: x, y (sole), pitch
        self.arms = [(0.0, 10.0), (0.0, 10.0)]  # near, far: shoulder angle, elbow bend
        self.tilt = 0.0
        self.open_hand = False
        self.flake = False
        self.scarf_flow = 0.0  # 0 hanging, 1 streaming behind
        self.wave = 0.0
        self.pom = 0.0
        self.__dict__.update(kw)


def boot_points(st, foot):
    """Boot outline around the point under the ankle, toe forward."""
    x, y, pitch = foot
    L = st["boot_len"]
    h = st["ankle"] + 4.0
    pts = [(-0.36 * L, 0.0), (0.68 * L, 0.0), (0.72 * L, 0.3 * h), (0.42 * L, 0.62 * h),
           (0.18 * L, h), (-0.36 * L, h)]
    out = []
    for px, py in pts:
        rx, ry = rot(px, py, pitch)
        out.append((x + rx, y + ry))
    return out


def ankle_of(st, foot):
    x, y, pitch = foot
    ax, ay = rot(0.0, st["ankle"], pitch)
    return x + ax, y + ay


def draw_leg(st, pose, foot, dark):
    hip = pose.hip
    ankle = ankle_of(st, foot)
    if not reach_ok(hip, ankle, st["thigh"], st["shin"]):
        print("warning: leg cannot reach", hip, ankle, file=sys.stderr)
    knee = solve_knee(hip, ankle, st["thigh"], st["shin"])
    f = 0.72 if dark else 1.0
    trousers = shade(st["trousers"], f)
    out = [limb([hip, knee, ankle], trousers, st["leg_w"], shade(trousers, 0.6))]
    boot = shade(st["boots"], f)
    pts = boot_points(st, foot)
    out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="1.1" stroke-linejoin="round"/>'
               % ("M" + " L".join(P(p) for p in pts) + " Z", rgb(boot), rgb(shade(boot, 0.6))))
    sole = [pts[0], pts[1], (pts[1][0] + (pts[2][0] - pts[1][0]) * 0.4, pts[1][1] + (pts[2][1] - pts[1][1]) * 0.4),
            (pts[0][0], pts[0][1] + 1.4)]
    out.append('<path d="%s" fill="%s"/>' % ("M" + " L".join(P(p) for p in sole) + " Z", rgb(shade(st["sole"], f))))
    return "".join(out), knee


def torso_point(st, pose, lx, ly):
    """Point in the torso's own frame (x forward, y up from the hip)."""
    a = math.radians(pose.lean)
    ux, uy = math.sin(a), math.cos(a)
    nx, ny = math.cos(a), -math.sin(a)
    return pose.hip[0] + lx * nx + ly * ux, pose.hip[1] + lx * ny + ly * uy


def arm_points(st, pose, which):
    ang, bend = pose.arms[which]
    sh = torso_point(st, pose, -1.0 if which == 0 else 0.5, st["torso"] - 4.0)
    d1 = down_dir(ang + pose.lean * 0.5)
    el = (sh[0] + st["upper_arm"] * d1[0], sh[1] + st["upper_arm"] * d1[1])
    d2 = down_dir(ang + bend + pose.lean * 0.5)
    hand = (el[0] + st["forearm"] * d2[0], el[1] + st["forearm"] * d2[1])
    return sh, el, hand


def draw_arm(st, pose, which, dark):
    sh, el, hand = arm_points(st, pose, which)
    if dark:
        coat = shade(st["coat"], 0.72)
    else:  # a touch lighter than the coat so the near arm shows against it
        coat = tuple(int(a * 0.7 + b * 0.3) for a, b in zip(st["coat"], st["coat_light"]))
    f = 0.72 if dark else 1.0
    out = [limb([sh, el, hand], coat, st["arm_w"], shade(st["coat"], 0.5))]
    mitt = shade(st["mitten"], f)
    if pose.open_hand and which == 0:
        ang, bend = pose.arms[0]
        d2 = down_dir(ang + bend)
        tip = (hand[0] + 2.2 * d2[0], hand[1] + 2.2 * d2[1])
        out.append(limb([hand, tip], mitt, st["hand"] * 1.5, shade(mitt, 0.6)))
    else:
        out.append(circle(hand, st["hand"], mitt, shade(mitt, 0.6), 1.0))
    # Cuff: a light band where sleeve meets mitten.
    cuff = (el[0] + (hand[0] - el[0]) * 0.78, el[1] + (hand[1] - el[1]) * 0.78)
    out.append(circle(cuff, st["arm_w"] * 0.42, shade(st["coat_light"], f)))
    if pose.flake and which == 0:
        out.append(circle((hand[0] + 0.5, hand[1] + st["hand"] + 0.6), 1.3, (252, 252, 255)))
    return "".join(out)


def draw_coat(st, pose, knees):
    T = st["torso"]
    hem = st["hem"]
    # The skirt of the coat widens over whichever thigh reaches furthest.
    front, back = st["coat_front"], st["coat_back"]
    for k in knees:
        hx = pose.hip[0] + (k[0] - pose.hip[0]) * 0.6
        rel = hx - pose.hip[0]
        front = max(front, rel + st["leg_w"] * 0.7)
        back = max(back, -rel + st["leg_w"] * 0.7)
    pts = [
        (-st["coat_back"] * 0.55, T + 1.0),
        (-st["coat_back"] * 0.95, T - 7.0),
        (-st["coat_back"] * 0.92, T * 0.45),
        (-back - 1.0, hem + 1.0),
        (-back * 0.3, hem - 0.6),
        (front * 0.4, hem - 0.6),
        (front + 0.6, hem + 1.0),
        (st["coat_front"] * 0.9, T * 0.35),
        (st["coat_front"] * 1.0, T - 7.0),
        (st["coat_front"] * 0.55, T + 1.5),
    ]
    world = [torso_point(st, pose, x, y) for x, y in pts]
    out = [shape(world, st["coat"], shade(st["coat"], 0.6), width=1.2)]
    # Shadow along the back and a lit edge along the front.
    back_band = [(-st["coat_back"] * 0.95, T - 7.0), (-st["coat_back"] * 0.92, T * 0.45), (-back - 1.0, hem + 1.2),
                 (-back + 2.5, hem + 1.0), (-st["coat_back"] + 3.0, T * 0.45), (-st["coat_back"] + 3.0, T - 8.0)]
    out.append(shape([torso_point(st, pose, x, y) for x, y in back_band], st["coat_dark"]))
    # Hem band.
    hem_band = [(-back - 0.6, hem + 1.0), (front + 0.3, hem + 1.0), (front + 0.4, hem + 3.2), (-back - 0.3, hem + 3.2)]
    out.append(shape([torso_point(st, pose, x, y) for x, y in hem_band], st["coat_dark"], smooth=False))
    # Toggles or buttons down the front.
    for i, ly in enumerate((T - 9.0, T - 16.0, T - 23.0) if T > 25 else (T - 7.0, T - 13.0)):
        p = torso_point(st, pose, st["coat_front"] - 2.0, ly)
        out.append(ellipse(p, 1.8 if T > 25 else 1.2, 0.9 if T > 25 else 1.2, pose.lean, st["toggle"]))
    if st["hood"]:
        hood = [(-st["coat_back"] * 0.45, T + 1.5), (-st["coat_back"] * 1.0, T - 1.5), (-st["coat_back"] * 0.98, T - 7.0),
                (-st["coat_back"] * 0.5, T - 5.0)]
        out.append(shape([torso_point(st, pose, x, y) for x, y in hood], st["coat_dark"], shade(st["coat"], 0.55)))
    return "".join(out)


def neck_point(st, pose):
    return torso_point(st, pose, 1.0, st["torso"] + st["neck"] * 0.5)


def head_center(st, pose):
    nx, ny = torso_point(st, pose, 1.2, st["torso"] + st["neck"])
    ox, oy = rot(0.6, st["head"] - 0.5, -pose.lean * 0.4 + pose.tilt * 0.3)
    return nx + ox, ny + oy


def scarf_tail(st, pose, base, length, bend, sway):
    """A scarf end from base: bend turns it back from hanging straight down, sway waves it."""
    c = st["scarf"]
    pts = [base]
    for i in range(1, 6):
        s = i / 5.0
        ang = bend * s ** 0.7 + sway * math.sin(pose.wave + s * 3.5) * s
        dx, dy = down_dir(-ang - pose.lean)
        px, py = pts[-1]
        pts.append((px + dx * length / 5.0, py + dy * length / 5.0))
    width = 4.2 if st["torso"] > 25 else 3.6
    out = [limb(pts, c, width, shade(c, 0.62))]
    # Stripes across the scarf and a fringe at its end.
    for k in (2, 4):
        (ax, ay), (bx, by) = pts[k - 1], pts[k]
        ux, uy = bx - ax, by - ay
        n_ = math.hypot(ux, uy) or 1.0
        ux, uy = ux / n_, uy / n_
        m = ((ax + bx) / 2, (ay + by) / 2)
        out.append(limb([(m[0] - uy * width * 0.35, m[1] + ux * width * 0.35),
                         (m[0] + uy * width * 0.35, m[1] - ux * width * 0.35)], st["scarf_stripe"], 1.3))
    ax, ay = pts[-2]
    bx, by = pts[-1]
    ux, uy = bx - ax, by - ay
    n_ = math.hypot(ux, uy) or 1.0
    ux, uy = ux / n_, uy / n_
    for k in (-1, 0, 1):
        p0 = (bx - uy * k * width * 0.3, by + ux * k * width * 0.3)
        out.append(limb([p0, (p0[0] + ux * 2.2, p0[1] + uy * 2.2)], shade(c, 0.85), 0.9))
    return "".join(out)


def scarf_behind(st, pose):
    """When moving fast the scarf's end streams out behind the neck."""
    flow = pose.scarf_flow
    base = torso_point(st, pose, -st["coat_back"] * 0.45, st["torso"] - 1.0)
    return scarf_tail(st, pose, base, st["scarf_len"], 12 + 42 * flow, 7 * (0.3 + flow))


def scarf_front(st, pose):
    """When walking or standing the scarf's end hangs down the chest."""
    base = torso_point(st, pose, st["coat_front"] * 0.45, st["torso"] - 0.5)
    return scarf_tail(st, pose, base, st["scarf_len"] * 0.62, 6 + 10 * pose.scarf_flow, 5)


def scarf_wrap(st, pose):
    n = neck_point(st, pose)
    c = st["scarf"]
    return (ellipse(n, st["head"] * 0.95, 2.9 if st["torso"] > 25 else 2.5, pose.lean, c, shade(c, 0.62), 1.0)
            + ellipse((n[0] + 1.0, n[1] + 0.3), st["head"] * 0.55, 0.9, pose.lean, st["scarf_stripe"]))


def draw_head_side(st, pose):
    hc = head_center(st, pose)
    r = st["head"]
    tilt = pose.tilt
    out = ['<g transform="translate(%.2f,%.2f) rotate(%.2f)">' % (hc[0], -hc[1], -tilt)]
    skin_edge = shade(st["skin"], 0.62)
    # Hair at the back, face, ear, nose, eye, cheek, mouth.
    out.append(circle((-1.2, -0.8), r * 0.98, st["hair"], shade(st["hair"], 0.6)))
    out.append(circle((0.3, 0.0), r * 0.92, st["skin"], skin_edge, 1.0))
    out.append(circle((r * 0.92, -r * 0.12), r * 0.2, st["skin"], skin_edge, 0.8))
    out.append(circle((r * 0.93, -r * 0.12), r * 0.16, st["skin"]))
    out.append(circle((-r * 0.15, -r * 0.1), r * 0.2, st["skin"], skin_edge, 0.8))
    out.append(circle((r * 0.5, -r * 0.02), 1.05 if r < 8.5 else 1.2, OUTLINE))
    out.append(circle((r * 0.44, -r * 0.38), r * 0.17, st["cheek"]))
    out.append('<path d="M%s L%s" stroke="%s" stroke-width="0.9" stroke-linecap="round"/>'
               % (P((r * 0.62, -r * 0.52)), P((r * 0.8, -r * 0.48)), rgb(shade(st["cheek"], 0.7))))
    # Knitted hat over the top half, rim band, pompom.
    hat = [(-r * 1.08, r * 0.02), (-r * 0.95, r * 0.72), (-r * 0.35, r * 1.18), (r * 0.35, r * 1.2),
           (r * 0.88, r * 0.78), (r * 1.0, r * 0.28), (r * 0.2, r * 0.34)]
    out.append(shape(hat, st["hat"], shade(st["hat"], 0.6)))
    rim = [(-r * 1.12, 0.0), (-r * 1.0, r * 0.36), (r * 0.2, r * 0.62), (r * 1.06, r * 0.56),
           (r * 1.06, r * 0.26), (r * 0.2, r * 0.28), (-r * 0.95, -r * 0.15)]
    out.append(shape(rim, st["hat_rim"], shade(st["hat_rim"], 0.6)))
    if st["earflaps"]:
        out.append(shape([(-r * 0.85, r * 0.1), (-r * 0.4, r * 0.1), (-r * 0.48, -r * 0.62), (-r * 0.68, -r * 0.66)],
                         st["hat"], shade(st["hat"], 0.6)))
    out.append(circle((-r * 0.3, r * 1.35 + 1.6 + pose.pom), r * 0.42, st["pompom"], shade(st["pompom"], 0.7)))
    out.append('</g>')
    return "".join(out)


def draw_side(st, pose):
    """A whole figure facing +x."""
    out = [draw_arm(st, pose, 1, True)]
    far_leg, far_knee = draw_leg(st, pose, pose.feet[1], True)
    near_leg, near_knee = draw_leg(st, pose, pose.feet[0], False)
    streaming = pose.scarf_flow > 0.35
    out += [far_leg, near_leg, scarf_behind(st, pose) if streaming else ""]
    out.append(draw_coat(st, pose, [near_knee, far_knee]))
    if not streaming:
        out.append(scarf_front(st, pose))
    out.append(scarf_wrap(st, pose))
    out.append(draw_head_side(st, pose))
    out.append(draw_arm(st, pose, 0, False))
    return "".join(out)


# ---------------------------------------------------------------- front view

def draw_front(st, pose):
    """The child seen from the front, for the jump. pose.arms give the spread of both arms."""
    hx, hy = pose.hip
    out = []
    hip_half = 4.0
    for side in (-1, 1):
        foot = pose.feet[0 if side < 0 else 1]
        hip = (hx + side * hip_half, hy)
        ankle = (foot[0], foot[1] + st["ankle"])
        # Knees bend outwards when the legs are shortened.
        d = math.hypot(ankle[0] - hip[0], ankle[1] - hip[1])
        slack = max(0.0, st["thigh"] + st["shin"] - d)
        knee = ((hip[0] + ankle[0]) / 2 + side * slack * 0.35, (hip[1] + ankle[1]) / 2)
        out.append(limb([hip, knee, ankle], st["trousers"], st["leg_w"], shade(st["trousers"], 0.6)))
        fx, fy = foot[0], foot[1]
        boot = [(fx - 3.8, fy), (fx + 3.8, fy), (fx + 4.0, fy + 3.0), (fx + 2.6, fy + 5.6),
                (fx - 2.6, fy + 5.6), (fx - 4.0, fy + 3.0)]
        out.append(shape(boot, st["boots"], shade(st["boots"], 0.6)))
        out.append(shape([(fx - 3.8, fy), (fx + 3.8, fy), (fx + 3.9, fy + 1.3), (fx - 3.9, fy + 1.3)],
                         st["sole"], smooth=False))
    T = st["torso"]
    top = hy + T
    # Arms behind the coat at the shoulder, over it below.
    arm_parts = []
    for side, (ang, bend) in ((-1, pose.arms[0]), (1, pose.arms[1])):
        sh = (hx + side * 6.5, top - 3.5)
        a1 = math.radians(ang)
        el = (sh[0] + side * st["upper_arm"] * math.sin(a1), sh[1] - st["upper_arm"] * math.cos(a1))
        a2 = math.radians(ang + bend)
        hand = (el[0] + side * st["forearm"] * math.sin(a2), el[1] - st["forearm"] * math.cos(a2))
        arm_parts.append(limb([sh, el, hand], st["coat"], st["arm_w"], shade(st["coat"], 0.62)))
        cuff = (el[0] + (hand[0] - el[0]) * 0.78, el[1] + (hand[1] - el[1]) * 0.78)
        arm_parts.append(circle(cuff, st["arm_w"] * 0.42, st["coat_light"]))
        arm_parts.append(circle(hand, st["hand"], st["mitten"], shade(st["mitten"], 0.6)))
    coat = [(hx - 6.2, top + 0.5), (hx - 8.0, top - 4.0), (hx - 8.6, hy - 4.0), (hx - 9.4, hy + st["hem"] - 1.0),
            (hx, hy + st["hem"] - 1.6), (hx + 9.4, hy + st["hem"] - 1.0), (hx + 8.6, hy - 4.0), (hx + 8.0, top - 4.0),
            (hx + 6.2, top + 0.5)]
    out.append(shape(coat, st["coat"], shade(st["coat"], 0.6), width=1.2))
    out.append(shape([(hx - 9.2, hy + st["hem"] - 0.8), (hx + 9.2, hy + st["hem"] - 0.8), (hx + 9.0, hy + st["hem"] + 1.6),
                      (hx - 9.0, hy + st["hem"] + 1.6)], st["coat_dark"], smooth=False))
    out.append('<path d="M%s L%s" stroke="%s" stroke-width="1"/>' % (P((hx, top - 2)), P((hx, hy + st["hem"] - 1.2)),
                                                                     rgb(st["coat_dark"])))
    for ly in (top - 6.0, top - 11.5, top - 17.0):
        out.append(circle((hx + 1.8, ly), 1.2, st["toggle"]))
    out += arm_parts
    # Scarf: wrap and a tail hanging down the front.
    n = (hx, top + 0.8)
    out.append(limb([(hx + 3.0, top), (hx + 3.6 + math.sin(pose.wave) * 1.5, top - 8.0 + pose.scarf_flow * 4)],
                    st["scarf"], 4.0, shade(st["scarf"], 0.62)))
    out.append(circle((hx + 3.6 + math.sin(pose.wave) * 1.5, top - 8.0 + pose.scarf_flow * 4), 1.6, st["scarf_stripe"]))
    out.append(ellipse(n, 7.6, 2.6, 0, st["scarf"], shade(st["scarf"], 0.62), 1.0))
    out.append(ellipse((n[0], n[1] + 0.3), 4.0, 0.8, 0, st["scarf_stripe"]))
    # Head: face, hair fringe, eyes, smile, cheeks, hat with ear flaps and pompom.
    r = st["head"]
    hc = (hx, top + st["neck"] + r - 0.5)
    skin_edge = shade(st["skin"], 0.62)
    out.append(circle((hc[0] - r * 0.95, hc[1] - r * 0.1), r * 0.22, st["skin"], skin_edge, 0.8))
    out.append(circle((hc[0] + r * 0.95, hc[1] - r * 0.1), r * 0.22, st["skin"], skin_edge, 0.8))
    out.append(circle(hc, r * 0.93, st["skin"], skin_edge, 1.0))
    open_mouth = pose.tilt > 0
    for side in (-1, 1):
        out.append(circle((hc[0] + side * r * 0.36, hc[1] - r * 0.1), 1.05, OUTLINE))
        out.append(circle((hc[0] + side * r * 0.56, hc[1] - r * 0.42), r * 0.16, st["cheek"]))
    if open_mouth:
        out.append(ellipse((hc[0], hc[1] - r * 0.52), 1.6, 1.3, 0, (170, 50, 60)))
    else:
        out.append('<path d="M%s Q%s %s" fill="none" stroke="%s" stroke-width="0.9" stroke-linecap="round"/>'
                   % (P((hc[0] - 1.8, hc[1] - r * 0.46)), P((hc[0], hc[1] - r * 0.7)), P((hc[0] + 1.8, hc[1] - r * 0.46)),
                      rgb(shade(st["cheek"], 0.7))))
    hat = [(hc[0] - r * 1.05, hc[1] + r * 0.15), (hc[0] - r * 0.8, hc[1] + r * 0.95), (hc[0], hc[1] + r * 1.25),
           (hc[0] + r * 0.8, hc[1] + r * 0.95), (hc[0] + r * 1.05, hc[1] + r * 0.15)]
    out.append(shape(hat, st["hat"], shade(st["hat"], 0.6), smooth=True))
    rim = [(hc[0] - r * 1.1, hc[1] + r * 0.05), (hc[0], hc[1] + r * 0.32), (hc[0] + r * 1.1, hc[1] + r * 0.05),
           (hc[0] + r * 1.05, hc[1] + r * 0.42), (hc[0], hc[1] + r * 0.65), (hc[0] - r * 1.05, hc[1] + r * 0.42)]
    out.append(shape(rim, st["hat_rim"], shade(st["hat_rim"], 0.6)))
    for side in (-1, 1):
        out.append(shape([(hc[0] + side * r * 1.05, hc[1] + r * 0.2), (hc[0] + side * r * 0.7, hc[1] + r * 0.2),
                          (hc[0] + side * r * 0.8, hc[1] - r * 0.55), (hc[0] + side * r * 1.0, hc[1] - r * 0.6)],
                         st["hat"], shade(st["hat"], 0.6)))
    out.append(circle((hc[0], hc[1] + r * 1.32 + 1.8 + pose.pom), r * 0.42, st["pompom"], shade(st["pompom"], 0.7)))
    return "".join(out)


# ---------------------------------------------------------------- motion

def gait(st, v, stance, lift, hip, bob, lean, arm_swing, elbow, flow, swing_path=None, hips=None, arm_bias=0.0):
    """Eight poses of a cycle in which the body moves v pixels per frame to +x.

    A foot on the ground moves back by exactly v per frame; the near foot lands
    at frame 0 and the far foot at frame 4."""
    contact = int(round(v * (stance - 1) / 2.0))
    last = contact - v * (stance - 1)
    poses = []
    for t in range(FRAMES_PER_SEQ):
        feet = []
        for offset in (0, 4):
            u = (t - offset) % 8
            if u < stance:
                feet.append((float(contact - v * u), 0.0, 0.0))
            elif swing_path:
                feet.append(swing_path[u])
            else:
                s = (u - (stance - 1)) / float(8 - (stance - 1))
                e = s * s * (3 - 2 * s)
                x = last + (contact - last) * e
                y = lift * math.sin(math.pi * s)
                pitch = -28 * math.sin(math.pi * s) * (1 - s) + 18 * math.sin(math.pi * s) * s
                feet.append((x, y, pitch))
        hy = hips[t] if hips else hip + bob * (1 - math.cos(math.pi * t / 2.0)) / 2.0
        c = math.cos(math.pi * t / 4.0)
        near = -arm_swing * c + arm_bias
        far = arm_swing * c + arm_bias
        arms = [(near, elbow + max(0.0, near) * 0.7), (far, elbow + max(0.0, far) * 0.7)]
        poses.append(Pose(hip=(0.0, hy), lean=lean, feet=feet, arms=arms, scarf_flow=flow,
                          wave=t * math.pi / 4.0 * 2, pom=0.6 * math.sin(t * math.pi / 2.0)))
    return poses


def grown_up_walk():
    return gait(GROWN_UP, 3, 5, lift=7.0, hip=46.5, bob=1.0, lean=3.0, arm_swing=27.0, elbow=16.0, flow=0.2)


def grown_up_hurry():
    return gait(GROWN_UP, 5, 5, lift=7.0, hip=44.5, bob=1.2, lean=13.0, arm_swing=38.0, elbow=45.0, flow=0.55)


def grown_up_skip():
    # Near foot lands at 0, is on the ground at 1, then hops off; the far leg
    # swings its knee high meanwhile.
    path = {2: (-5.0, 3.0, -20.0), 3: (-9.0, 7.0, -35.0), 4: (-6.0, 13.0, -30.0), 5: (4.0, 19.0, -12.0),
            6: (10.0, 13.0, 5.0), 7: (10.0, 4.0, 12.0)}
    hips = [43.5, 45.5, 49.5, 48.0, 43.5, 45.5, 49.5, 48.0]
    poses = []
    for t in range(8):
        feet = []
        for offset in (0, 4):
            u = (t - offset) % 8
            feet.append({0: (5.0, 0.0, 0.0), 1: (0.0, 0.0, 0.0)}.get(u) or path[u])
        c = math.cos(math.pi * t / 4.0)
        near, far = -62 * c + 20, 62 * c + 20
        arms = [(near, 30 + max(0.0, near) * 0.5), (far, 30 + max(0.0, far) * 0.5)]
        poses.append(Pose(hip=(0.0, hips[t]), lean=5.0, feet=feet, arms=arms, scarf_flow=0.7,
                          wave=t * math.pi / 2.0, pom=[0, 1.0, 0.5, -0.5][t % 4]))
    return poses


def grown_up_catch():
    # Looks up, reaches up, catches a flake and brings it down to look at it.
    keys = [  # tilt, near arm (angle, bend), open, flake, far arm angle
        (0, (6, 14), False, False, -4),
        (16, (45, 40), False, False, -8),
        (32, (105, 25), True, False, -12),
        (40, (140, 10), True, False, -14),
        (36, (130, 22), False, False, -12),
        (8, (80, 70), False, True, -8),
        (-14, (52, 100), False, True, -6),
        (-6, (26, 55), False, False, -4),
    ]
    poses = []
    for t, (tilt, near, open_hand, flake, far) in enumerate(keys):
        poses.append(Pose(hip=(0.0, 46.5 + (0.5 if t in (3, 4) else 0.0)), lean=-1.0 - tilt * 0.05,
                          feet=[(4.0, 0.0, 0.0), (-4.0, 0.0, 0.0)], arms=[near, (far, 14)], tilt=tilt,
                          open_hand=open_hand, flake=flake, scarf_flow=0.1, wave=t * 0.8, pom=0))
    return poses


def child_walk(v, stance, hip, lift, lean, arm_swing, flow):
    return gait(CHILD, v, stance, lift=lift, hip=hip, bob=1.2, lean=lean, arm_swing=arm_swing, elbow=20.0, flow=flow)


def child_run():
    path = {3: (-13.0, 6.0, -40.0), 4: (-11.0, 12.0, -30.0), 5: (-2.0, 14.0, -5.0), 6: (8.0, 10.0, 10.0),
            7: (12.0, 4.0, 12.0)}
    hips = [28.0, 27.5, 29.0, 31.5, 28.0, 27.5, 29.0, 31.5]
    return gait(CHILD, 7, 3, lift=0, hip=0, bob=0, lean=12.0, arm_swing=50.0, elbow=75.0, flow=0.9,
                swing_path=path, hips=hips)


def child_jump():
    # Crouch, spring up with both arms high, land and stand up again.
    keys = [  # body lift, crouch, arm spread, elbow bend, feet tucked
        (0.0, 0.0, 14, 10, 0.0),
        (0.0, 4.5, 8, 30, 0.0),
        (5.0, 0.0, 95, 10, 1.0),
        (13.0, 0.0, 150, -10, 4.0),
        (15.0, 0.0, 160, -15, 5.0),
        (9.0, 0.0, 120, 0, 2.0),
        (0.0, 4.0, 60, 20, 0.0),
        (0.0, 1.0, 28, 14, 0.0),
    ]
    st = CHILD
    standing = st["thigh"] + st["shin"] + st["ankle"] - 0.8
    poses = []
    for t, (lift, crouch, spread, bend, tuck) in enumerate(keys):
        hip_y = standing - crouch + lift
        # In the air the feet trail the body a little and tuck up.
        foot_y = 0.0 if lift == 0 else lift - 0.6 + tuck * 0.5
        feet = [(-5.0, foot_y, 0.0), (5.0, foot_y, 0.0)]
        poses.append(Pose(hip=(0.0, hip_y - (tuck * 1.0 if lift else 0.0)), feet=feet,
                          arms=[(spread, bend), (spread, bend)], tilt=1 if lift > 4 else 0,
                          scarf_flow=-lift * 0.25, wave=t * 0.8, pom=[0, -1.0, 0.5, 1.5, 1.0, -0.5, -1.0, 0][t]))
    return poses


def all_frames():
    """(style, poses, mirrored, front view) for each of the ten sequences."""
    walk = grown_up_walk()
    skip = grown_up_skip()
    return [
        (GROWN_UP, walk, True, False),                                  # 0 walking left
        (GROWN_UP, walk, False, False),                                 # 1 walking right
        (GROWN_UP, grown_up_catch(), False, False),                     # 2 catching snow
        (GROWN_UP, grown_up_hurry(), True, False),                      # 3 hurrying left
        (GROWN_UP, skip, False, False),                                 # 4 skipping right
        (CHILD, child_walk(6, 4, 29.5, 4.0, 5.0, 34.0, 0.45), True, False),   # 5 brisk walk left
        (CHILD, child_run(), False, False),                             # 6 running right
        (CHILD, child_jump(), False, True),                             # 7 jumping for joy
        (CHILD, child_walk(4, 5, 30.0, 3.5, 3.0, 26.0, 0.25), True, False),   # 8 walking left
        (CHILD, child_walk(4, 5, 30.0, 3.5, 3.0, 26.0, 0.25), False, False),  # 9 walking right
    ]


def sheet_svg():
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (SHEET_W, SHEET_H, SHEET_W, SHEET_H), "<defs>"]
    for f in range(80):
        l, t, r, b = frame_rect(f)
        parts.append('<clipPath id="f%d"><rect x="%d" y="%d" width="%d" height="%d"/></clipPath>' % (f, l, t, r - l, b - t))
    parts.append("</defs>")
    for seq, (st, poses, mirrored, front) in enumerate(all_frames()):
        for j, pose in enumerate(poses):
            f = seq * FRAMES_PER_SEQ + j
            l, t, r, b = frame_rect(f)
            body = draw_front(st, pose) if front else draw_side(st, pose)
            parts.append('<g clip-path="url(#f%d)"><g transform="translate(%d,%d) scale(%d,1)">%s</g></g>'
                         % (f, (l + r) // 2, b, -1 if mirrored else 1, body))
    parts.append("</svg>")
    return "\n".join(parts)


# ---------------------------------------------------------------- raster

def rasterise(svg_text):
    with tempfile.TemporaryDirectory() as tmp:
        svg_path = os.path.join(tmp, "sheet.svg")
        png_path = os.path.join(tmp, "sheet.png")
        with open(svg_path, "w") as f:
            f.write(svg_text)
        subprocess.run(["rsvg-convert", "-w", str(SHEET_W), "-h", str(SHEET_H), "-o", png_path, svg_path], check=True)
        return np.array(Image.open(png_path).convert("RGBA"))


def silhouettes(rgba):
    """Hard-edged frames: opaque where coverage is at least half, with a dark rim."""
    inside = np.zeros((SHEET_H, SHEET_W), bool)
    for f in range(80):
        l, t, r, b = frame_rect(f)
        inside[t:b, l:r] = True
    solid = (rgba[:, :, 3] >= 128) & inside
    rgb_ = rgba[:, :, :3].astype(np.int32)
    # Rim: solid pixels with a transparent 4-neighbour (frame edges count as transparent,
    # except the bottom row, where the soles stand on the ground).
    rim = np.zeros_like(solid)
    for f in range(80):
        l, t, r, b = frame_rect(f)
        s = solid[t:b, l:r]
        pad = np.pad(s, 1, constant_values=False)
        pad[-1, 1:-1] = s[-1]  # below the bottom row counts as solid
        edge = s & ~(pad[:-2, 1:-1] & pad[2:, 1:-1] & pad[1:-1, :-2] & pad[1:-1, 2:])
        rim[t:b, l:r] = edge
    out = np.where(solid[:, :, None], rgb_, 0)
    out[rim] = OUTLINE
    return out.astype(np.uint8), solid


def palettise(rgb_img, solid):
    """Index 0 is black and transparent; the opaque colours share indices 1 to 255."""
    colours = rgb_img[solid]
    strip = Image.fromarray(colours.reshape(1, -1, 3), "RGB")
    q = strip.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    pal = q.getpalette()[:255 * 3]
    indices = np.zeros((SHEET_H, SHEET_W), np.uint8)
    indices[solid] = np.array(q, np.uint8).reshape(-1) + 1
    palette = [(0, 0, 0)]
    for i in range(255):
        c = tuple(pal[3 * i:3 * i + 3]) if 3 * i + 2 < len(pal) else (16, 16, 16)
        if max(c) < 8:  # would be transparent once packed to 5 bits a channel
            c = (max(c[0], 12), max(c[1], 8), max(c[2], 10))
        palette.append(c)
    while len(palette) < 256:
        palette.append((16, 16, 16))
    return indices, palette


def pad_stream(rows_codes, target):
    """Joins the row codes and splits black runs until the stream is `target` bytes.

    Every code is two bytes and absolute runs are padded to even lengths, so
    the stream grows in steps of two: one split of a run per step."""
    total = sum(len(c) for c in rows_codes)
    need = target - total
    if need < 0 or need % 2:
        raise SystemExit("picture data is %d bytes; cannot pad to %d" % (total, target))
    splits = need // 2
    out_rows = []
    for codes in rows_codes:
        if splits == 0:
            out_rows.append(codes)
            continue
        b = bytearray()
        i = 0
        while i < len(codes):
            n, v = codes[i], codes[i + 1]
            if n == 0:  # escape: end of line, or absolute run with padding
                if v >= 3:
                    size = 2 + v + (v & 1)
                    b += codes[i:i + size]
                    i += size
                else:
                    b += codes[i:i + 2]
                    i += 2
                continue
            if v == 0 and n >= 2 and splits > 0:
                pieces = min(n, splits + 1)
                base, extra = divmod(n, pieces)
                for k in range(pieces):
                    b += bytes((base + (1 if k < extra else 0), 0))
                splits -= pieces - 1
            else:
                b += bytes((n, v))
            i += 2
        out_rows.append(bytes(b))
    if splits:
        raise SystemExit("not enough black runs to pad the picture")
    return b"".join(out_rows)


def encode_picture(indices):
    rows = [encode_row(bytes(indices[y])) for y in range(SHEET_H - 1, -1, -1)]
    rows[-1] = rows[-1][:-2] + b"\0\1"  # the last end-of-line becomes end-of-bitmap
    return pad_stream(rows, PICTURE_DATA_SIZE)


def decode_rle8(data, width, height):
    """Our own decoder for the check: returns top-down indices and the escape counts."""
    img = np.zeros((height, width), np.uint8)
    x, y, i, eol, eob = 0, height - 1, 0, 0, 0
    while i < len(data):
        n, v = data[i], data[i + 1]
        i += 2
        if n:
            img[y, x:x + n] = v
            x += n
        elif v == 0:
            assert x == width, "row %d ends at %d" % (y, x)
            x, y, eol = 0, y - 1, eol + 1
        elif v == 1:
            assert x == width and y == 0
            eob += 1
            break
        elif v == 2:
            raise AssertionError("delta escape")
        else:
            img[y, x:x + v] = np.frombuffer(data[i:i + v], np.uint8)
            x += v
            i += v + (v & 1)
    return img, eol, eob


def pack_block(indices, palette):
    data = encode_picture(indices)
    info = struct.pack("<IiiHHIIiiII", 40, SHEET_W, SHEET_H, 1, 8, 1, len(data), PELS_PER_METRE, PELS_PER_METRE, 0, 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    picture = info + colours + data
    starts = [9 * s for s in range(10)]
    lists = []
    for s in range(10):
        lists += list(range(8 * s, 8 * s + 8)) + [0xFFFF]
    lists += [0xFFFF] * 6
    rects = [frame_rect(f) for f in range(80)]
    header = list(HEADER_WORDS)
    assert header[6] == len(picture)
    block = struct.pack("<7i", *header)
    block += struct.pack("<10i", *starts)
    block += struct.pack("<96H", *lists)
    block += b"".join(struct.pack("<4i", *r) for r in rects)
    assert len(block) == 1540
    return block + picture, data


def check(block, indices, data, palette):
    decoded, eol, eob = decode_rle8(data, SHEET_W, SHEET_H)
    assert (decoded == indices).all(), "own decoder disagrees"
    assert eol == SHEET_H - 1 and eob == 1
    # An independent decoder: PIL reads the picture as a BMP file.
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "sheet.bmp")
        pic = block[1540:]
        with open(path, "wb") as f:
            f.write(struct.pack("<2sIHHI", b"BM", 14 + len(pic), 0, 0, 14 + 40 + 1024) + pic)
        other = np.array(Image.open(path))
        assert (other == indices).all(), "PIL decodes other pixels"
    for i, c in enumerate(palette[1:], 1):
        assert max(c) >= 8, "colour %d packs to black" % i


def contact_sheet(indices, palette, path):
    """All 80 frames on a night-blue ground at twice the size, one sequence a row."""
    pal = np.array(palette, np.uint8)
    rgb_img = pal[indices]
    bg = np.array((22, 30, 56), np.uint8)
    cell_w, cell_h = 100, 116
    out = np.zeros((10 * cell_h, 8 * cell_w, 3), np.uint8)
    out[:] = (12, 14, 24)
    for f in range(80):
        l, t, r, b = frame_rect(f)
        tile = rgb_img[t:b, l:r].copy()
        tile[indices[t:b, l:r] == 0] = bg
        y0 = (f // 8) * cell_h + (cell_h - (b - t)) // 2
        x0 = (f % 8) * cell_w + (cell_w - (r - l)) // 2
        out[y0:y0 + b - t, x0:x0 + r - l] = tile
    Image.fromarray(out).resize((out.shape[1] * 2, out.shape[0] * 2), Image.NEAREST).save(path)


def strip(indices, palette, seq, dx, path):
    """Eight panels of one sequence, each frame placed where the actor's moves put
    it over a ground with fixed ticks: a planted foot must keep its place on them."""
    pal = np.array(palette, np.uint8)
    rgb_img = pal[indices]
    l0, t0, r0, b0 = frame_rect(seq * 8)
    h = b0 - t0
    span = 8 * abs(dx) + 100
    panels = []
    for k in range(8):
        f = seq * 8 + k
        l, t, r, b = frame_rect(f)
        panel = np.zeros((h + 6, span, 3), np.uint8)
        panel[:] = (22, 30, 56)
        panel[h:, :] = (200, 210, 230)
        panel[h:h + 3, ::4] = (90, 40, 40)
        cx = span // 2 + (k - 4) * dx
        x0 = cx - (r - l) // 2
        m = indices[t:b, l:r] != 0
        region = panel[0:h, x0:x0 + r - l]
        region[m] = rgb_img[t:b, l:r][m]
        panels.append(panel)
        panels.append(np.full((h + 6, 2, 3), 255, np.uint8))
    out = np.concatenate(panels, axis=1)
    Image.fromarray(out).resize((out.shape[1] * 2, out.shape[0] * 2), Image.NEAREST).save(path)


def animation(indices, palette, seq, dx, path):
    """The sequence played as the saver plays it: 20 steps a second, each frame
    held two steps and the actor moved by dx on the first, over snowy ground."""
    pal = np.array(palette, np.uint8)
    rgb_img = pal[indices]
    l0, t0, r0, b0 = frame_rect(seq * 8)
    h = b0 - t0
    width = 24 * abs(dx) + 120
    frames = []
    x = 60 if dx >= 0 else width - 60
    for k in range(24):
        f = seq * 8 + k % 8
        l, t, r, b = frame_rect(f)
        x += dx
        canvas = np.zeros((h + 10, width, 3), np.uint8)
        canvas[:] = (22, 30, 56)
        canvas[h:, :] = (225, 230, 242)
        canvas[h:h + 2, ::12] = (120, 130, 160)
        x0 = x - (r - l) // 2
        m = indices[t:b, l:r] != 0
        c0, c1 = max(0, x0), min(width, x0 + r - l)
        region = canvas[0:h, c0:c1]
        region[m[:, c0 - x0:c1 - x0]] = rgb_img[t:b, l:r][:, c0 - x0:c1 - x0][m[:, c0 - x0:c1 - x0]]
        frames.append(Image.fromarray(canvas).resize((width * 2, (h + 10) * 2), Image.NEAREST))
    frames[0].save(path, save_all=True, append_images=frames[1:], duration=100, loop=0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--png")
    ap.add_argument("--contact")
    ap.add_argument("--svg")
    ap.add_argument("--strip", action="append", default=[], help="SEQ:DX:FILE.png")
    ap.add_argument("--gif", action="append", default=[], help="SEQ:DX:FILE.gif")
    args = ap.parse_args()
    svg = sheet_svg()
    if args.svg:
        with open(args.svg, "w") as f:
            f.write(svg)
    rgba = rasterise(svg)
    rgb_img, solid = silhouettes(rgba)
    indices, palette = palettise(rgb_img, solid)
    block, data = pack_block(indices, palette)
    check(block, indices, data, palette)
    with open(args.out, "wb") as f:
        f.write(block)
    if args.png:
        Image.fromarray(np.array(palette, np.uint8)[indices]).save(args.png)
    if args.contact:
        contact_sheet(indices, palette, args.contact)
    for item in args.strip:
        seq, dx, path = item.split(":", 2)
        strip(indices, palette, int(seq), int(dx), path)
    for item in args.gif:
        seq, dx, path = item.split(":", 2)
        animation(indices, palette, int(seq), int(dx), path)
    for f in range(80):
        l, t, r, b = frame_rect(f)
        s = solid[t:b, l:r]
        ys, xs = np.nonzero(s)
        if len(xs) == 0:
            print("frame %d is empty" % f, file=sys.stderr)
        elif xs.min() == 0 or xs.max() == r - l - 1 or ys.min() == 0:
            print("frame %d touches its rectangle's edge" % f, file=sys.stderr)


if __name__ == "__main__":
    main()
