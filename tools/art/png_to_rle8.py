#!/usr/bin/python3
"""Reduces a rendered picture to 256 colours and writes it as a BI_RLE8 BMP.

Usage: png_to_rle8.py IN.png PALETTE.png OUT.bmp [--no-dither]

PALETTE.png is the same picture reduced to at most 256 colours by pngquant.
The saver shows pictures in 15-bit colour (5 bits a channel), so every palette
entry is first snapped to a colour that survives that packing unchanged, and
the picture is then dithered against the snapped palette: what the file holds
is exactly what appears on the screen, and the error diffusion smooths the
gradients of the sky instead of letting the 15-bit packing band them.
"""
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from rle8 import write_rle8_bmp  # noqa: E402


def snap5(v):
    """The 8-bit value that a 5-bit channel of v widens back to."""
    q = v >> 3
    return (q << 3) | (q >> 2)


def snapped_palette(pal_img):
    raw = pal_img.getpalette()[: 3 * 256]
    used = sorted(set(c for _, c in pal_img.getcolors(256)))
    colours = []
    for i in used:
        c = tuple(snap5(raw[3 * i + k]) for k in range(3))
        if c not in colours:
            colours.append(c)
    # Darkest first, so index 0 is the darkest colour; unused entries repeat it.
    colours.sort(key=lambda c: (c[0] * 3 + c[1] * 6 + c[2], c))
    return colours + [colours[0]] * (256 - len(colours))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    dither = "--no-dither" not in sys.argv
    src = Image.open(args[0]).convert("RGB")
    palette = snapped_palette(Image.open(args[1]))
    pal_img = Image.new("P", (1, 1))
    pal_img.putpalette([v for c in palette for v in c])
    q = src.quantize(palette=pal_img, dither=Image.Dither.FLOYDSTEINBERG if dither else Image.Dither.NONE)
    width, height = q.size
    write_rle8_bmp(args[2], q.tobytes(), width, height, palette)


if __name__ == "__main__":
    main()
