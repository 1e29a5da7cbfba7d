#!/usr/bin/python3
"""Writes the wipe strip: 16 tiles of 32 x 32 side by side (512 x 32).

Tile k is the 4 x 4 ordered-dither threshold pattern at level k: a pixel is
white (colour 255) exactly when the threshold at (x mod 4, y mod 4) is below k,
black (colour 0) otherwise. Tile 0 is all black, tile 15 white but for one
pixel in sixteen, and each tile's white pixels include those of the tiles
before it, so ANDing tiles 1..15 onto a picture reveals it evenly.
The strip is an 8-bit RLE8 BMP with every pixel set.
Usage: tools/make_wipe.py [OUTPUT]   (default: resources/wipe.bmp)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rle8 import write_rle8_bmp  # noqa: E402

TILE = 32
TILES = 16
# Threshold of each position in a 4 x 4 cell, rows from the top.
BAYER = (
    (0, 8, 2, 10),
    (12, 4, 14, 6),
    (3, 11, 1, 9),
    (15, 7, 13, 5),
)


def strip_pixels():
    width = TILE * TILES
    pixels = bytearray(width * TILE)
    for y in range(TILE):
        for x in range(width):
            level = x // TILE
            if BAYER[y % 4][x % 4] < level:
                pixels[y * width + x] = 255
    return pixels, width, TILE


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "wipe.bmp")
    pixels, width, height = strip_pixels()
    palette = [(0, 0, 0)] * 256
    palette[255] = (255, 255, 255)
    write_rle8_bmp(out, pixels, width, height, palette)


if __name__ == "__main__":
    main()
