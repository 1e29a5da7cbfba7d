#!/usr/bin/python3
"""Writes 8-bit BI_RLE8 BMP files.

Every row is encoded to its end and closed with an end-of-line code; no delta
escapes are used, so every pixel of the picture is set. The palette has 256
entries. Import `encode_rle8` and `write_rle8_bmp`, or run as a check:
    tools/rle8.py FILE.bmp     prints the file's size, compression and palette size
"""
import struct
import sys


def encode_row(row):
    """RLE8 codes for one row of palette indices (a bytes-like object)."""
    out = bytearray()
    i = 0
    n = len(row)
    while i < n:
        # Length of the run of equal pixels starting here.
        run = 1
        while i + run < n and run < 255 and row[i + run] == row[i]:
            run += 1
        if run >= 3 or n - i < 3:
            out += bytes((run, row[i]))
            i += run
            continue
        # Absolute mode: gather pixels until a run of three begins.
        start = i
        j = i
        while j < n and j - start < 255:
            if j + 2 < n and row[j] == row[j + 1] == row[j + 2]:
                break
            j += 1
        count = j - start
        if count < 3:
            for k in range(start, j):
                out += bytes((1, row[k]))
        else:
            out += bytes((0, count)) + bytes(row[start:j])
            if count & 1:
                out += b"\0"  # absolute runs end on a 16-bit boundary
        i = j
    out += b"\0\0"  # end of line
    return out


def encode_rle8(pixels, width, height):
    """pixels: rows from the top, each `width` palette indices. Returns the bottom-up RLE8 stream."""
    out = bytearray()
    for y in range(height - 1, -1, -1):
        out += encode_row(pixels[y * width:(y + 1) * width])
    out[-2:] = b"\0\1"  # the last end-of-line becomes end-of-bitmap
    return bytes(out)


def write_rle8_bmp(path, pixels, width, height, palette):
    """palette: 256 (r, g, b) tuples; pixels: top-down palette indices."""
    if len(palette) != 256:
        raise ValueError("palette must have 256 entries")
    if len(pixels) != width * height:
        raise ValueError("pixel count does not match the size")
    data = encode_rle8(pixels, width, height)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(pal)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(data), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(header + info + pal + data)


if __name__ == "__main__":
    for name in sys.argv[1:]:
        with open(name, "rb") as f:
            blob = f.read()
        size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", blob, 14)
        print(name, width, height, bits, "RLE8" if compression == 1 else compression)
