#!/usr/bin/python3
"""Writes simple stand-in resources so the programs build before the real art exists.

Each picture is an 8-bit BI_RGB BMP of the right size; the song is a one-note
Standard MIDI File. Usage: tools/placeholder_resources.py resources/
"""
import os
import struct
import sys


def write_bmp8(path, width, height, palette, pixel):
    row = (width + 3) & ~3
    pixels = bytearray()
    for y in range(height - 1, -1, -1):  # bottom-up
        line = bytes(pixel(x, y) for x in range(width))
        pixels += line + b"\0" * (row - width)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(pal)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(header + info + pal + pixels)


def night_palette(tint):
    return [(min(255, i * tint[0] // 255), min(255, i * tint[1] // 255), min(255, i * tint[2] // 255)) for i in range(256)]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources"
    sky = night_palette((120, 140, 255))
    write_bmp8(os.path.join(out, "station1.bmp"), 640, 480, sky, lambda x, y: 20 + y * 100 // 480)
    write_bmp8(os.path.join(out, "station2.bmp"), 640, 480, night_palette((255, 160, 90)),
               lambda x, y: 20 + (x + y) * 100 // 1120)
    write_bmp8(os.path.join(out, "preview.bmp"), 160, 120, sky, lambda x, y: 30 + y)
    grey = [(i, i, i) for i in range(256)]
    write_bmp8(os.path.join(out, "wipe.bmp"), 512, 32, grey, lambda x, y: 255 if (x // 32) > ((x % 4) * 4 + (y % 4)) else 0)
    track = bytes([0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0,
                   0x00, 0xFF, 0x2F, 0x00])
    with open(os.path.join(out, "song.mid"), "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(track)) + track)
    with open(os.path.join(out, "characters.brd"), "wb") as f:
        f.write(b"\0" * 16)


if __name__ == "__main__":
    main()
