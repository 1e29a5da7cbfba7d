#!/usr/bin/python3
"""Writes a stand-in character sheet: a BRD block with the real frame tables
and a plainly drawn 768 x 1120 RLE8 picture (coloured figures, each frame
numbered), so the saver runs until the final art is in.

Usage: tools/make_test_sheet.py [OUT.brd]      (default resources/characters.brd)

Block layout (little-endian): seven 32-bit header words (three unread, then
rectCount, sequenceCount, frameListLength, pictureSize), the sequence starts
(32-bit), the frame lists (16-bit), the frame rectangles (four 32-bit values
each) and the packed picture (40-byte header, 256 colours, RLE8 pixels).
"""
import math
import os
import struct
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rle8 import encode_rle8  # noqa: E402

WIDTH, HEIGHT = 768, 1120

# (top, bottom, left of frame j, width) for the ten rows of eight frames.
ROWS = [
    (0, 112, lambda j: 96 * j, 80),
    (112, 224, lambda j: 96 * j + 16, 80),
    (224, 336, lambda j: 96 * j + 16, 64),
    (336, 448, lambda j: 96 * j, 96),
    (448, 560, lambda j: 96 * j, 96),
    (576, 672, lambda j: 64 * j, 64),
    (688, 784, lambda j: 64 * j, 64),
    (800, 896, lambda j: 64 * j, 64),
    (912, 1008, lambda j: 64 * j, 64),
    (1024, 1120, lambda j: 64 * j, 64),
]

# What each sequence shows: facing (-1 left, 1 right) and the motion.
SEQUENCES = [
    (-1, "walk"), (1, "walk"), (1, "wave"), (-1, "run"), (1, "run"),     # first character
    (-1, "walk"), (1, "walk"), (1, "wave"), (-1, "walk"), (1, "run"),    # second character
]

BLACK, COAT0, SKIN, WHITE, BOOTS, COAT1, HAIR, LABEL, TROUSERS = range(9)
PALETTE = [(0, 0, 0), (200, 30, 40), (240, 200, 160), (240, 240, 240), (70, 45, 30),
           (40, 150, 70), (120, 80, 40), (255, 230, 80), (60, 80, 170)]
# The unused entries are mid grey: only entry 0 may pack to black.
PALETTE += [(128, 128, 128)] * (256 - len(PALETTE))


def frame_rects():
    rects = []
    for top, bottom, left_of, width in ROWS:
        for j in range(8):
            left = left_of(j)
            rects.append((left, top, left + width, bottom))
    return rects


def draw_figure(d, rect, number, facing, motion, coat):
    left, top, right, bottom = rect
    w, h = right - left, bottom - top
    cx = left + w // 2
    phase = math.sin(2 * math.pi * (number % 8) / 8)
    stride = {"walk": 0.22, "run": 0.34, "wave": 0.0}[motion] * w
    hip = top + int(h * 0.60)
    shoulder = top + int(h * 0.30)
    head_r = int(h * 0.09)
    head_y = top + int(h * 0.08) + head_r + 2
    limb = max(3, w // 10)
    # Legs: the back one first so the front one overlaps it.
    for sign, colour in ((-1, TROUSERS), (1, BOOTS)):
        foot = cx + int(sign * stride * phase) + facing * 2
        d.line([(cx, hip), (foot, bottom - 3)], fill=colour, width=limb)
        d.rectangle([foot - limb, bottom - 4, foot + limb + facing * 3, bottom - 1], fill=BOOTS)
    # Coat and belt.
    d.polygon([(cx - w * 0.18, shoulder), (cx + w * 0.18, shoulder), (cx + w * 0.26, hip + 4),
               (cx - w * 0.26, hip + 4)], fill=coat)
    d.rectangle([cx - w * 0.26, hip - 3, cx + w * 0.26, hip + 1], fill=WHITE)
    # Arms: swing against the legs while walking, wave while standing.
    if motion == "wave":
        lift = 0.5 + 0.5 * phase
        hand = (cx + facing * int(w * 0.40), shoulder - int(h * 0.22 * lift))
        d.line([(cx, shoulder + 3), hand], fill=coat, width=limb)
        d.ellipse([hand[0] - limb, hand[1] - limb, hand[0] + limb, hand[1] + limb], fill=SKIN)
        d.line([(cx, shoulder + 3), (cx - facing * int(w * 0.15), hip - 4)], fill=coat, width=limb)
    else:
        for sign in (-1, 1):
            hand = (cx - int(sign * stride * 0.8 * phase), hip - 6)
            d.line([(cx, shoulder + 3), hand], fill=coat, width=limb)
    # Head with a nose toward the walking direction, and a hat.
    d.ellipse([cx - head_r, head_y - head_r, cx + head_r, head_y + head_r], fill=SKIN)
    d.polygon([(cx + facing * head_r, head_y - 2), (cx + facing * (head_r + 5), head_y + 1),
               (cx + facing * head_r, head_y + 3)], fill=SKIN)
    d.polygon([(cx - head_r - 2, head_y - head_r + 3), (cx + head_r + 2, head_y - head_r + 3),
               (cx - facing * (head_r + 4), top + 2)], fill=coat)
    d.rectangle([cx - head_r - 2, head_y - head_r + 1, cx + head_r + 2, head_y - head_r + 4], fill=WHITE)
    d.text((left + 2, top + 2), str(number), fill=LABEL)


def sheet_picture():
    img = Image.new("P", (WIDTH, HEIGHT), BLACK)
    d = ImageDraw.Draw(img)
    for number, rect in enumerate(frame_rects()):
        facing, motion = SEQUENCES[number // 8]
        draw_figure(d, rect, number, facing, motion, COAT0 if number < 40 else COAT1)
    return img.tobytes()


def packed_picture(pixels):
    data = encode_rle8(pixels, WIDTH, HEIGHT)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 1, len(data), 2834, 2834, 0, 0)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    return info + pal + data


def brd_block(picture):
    starts = [9 * s for s in range(10)]
    lists = []
    for s in range(10):
        lists += list(range(8 * s, 8 * s + 8)) + [0xFFFF]
    lists += [0xFFFF] * 6
    rects = frame_rects()
    header = struct.pack("<7i", 1732, 452, 68, len(rects), len(starts), len(lists), len(picture))
    body = struct.pack("<%di" % len(starts), *starts) + struct.pack("<%dH" % len(lists), *lists)
    body += b"".join(struct.pack("<4i", *r) for r in rects)
    return header + body + picture


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("resources", "characters.brd")
    block = brd_block(packed_picture(sheet_picture()))
    with open(out, "wb") as f:
        f.write(block)
    print(out, len(block), "bytes")


if __name__ == "__main__":
    main()
