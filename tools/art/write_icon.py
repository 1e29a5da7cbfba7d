#!/usr/bin/python3
"""Packs RGBA PNG images of several sizes into one .ico file.

Usage: write_icon.py OUT.ico IN32.png IN16.png ...
Entries are stored uncompressed (a 32-bit bottom-up DIB plus the 1-bit AND
mask), the classic form that every icon reader accepts; gdk-pixbuf, which the
settings dialog loads the icon with, refuses PNG-compressed entries.
"""
import struct
import sys

from PIL import Image


def dib_entry(path):
    im = Image.open(path).convert("RGBA")
    w, h = im.size
    px = im.load()
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = px[x, y]
            xor += bytes((b, g, r, a))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(mask_stride)
        for x in range(w):
            if px[x, y][3] == 0:  # fully transparent pixels are masked out
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    # The header's height counts the colour rows and the mask rows together.
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return (w, h), info + bytes(xor) + bytes(mask)


def main():
    out, inputs = sys.argv[1], sys.argv[2:]
    images = [dib_entry(p) for p in inputs]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    blobs = b""
    for (w, h), data in images:
        # A size of 256 is stored as 0 in the one-byte fields.
        entries += struct.pack("<BBBBHHII", w & 0xFF, h & 0xFF, 0, 0, 1, 32, len(data), offset + len(blobs))
        blobs += data
    with open(out, "wb") as f:
        f.write(header + entries + blobs)


if __name__ == "__main__":
    main()
