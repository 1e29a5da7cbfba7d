#!/usr/bin/env bash
# The frame files read back by independent readers: the header fields of a
# 640 x 480 16-bit BI_RGB bottom-up BMP, and the pixels as PIL decodes them
# against the station picture decoded by PIL from the resource file: black
# at the first frame, every other pixel in a checkerboard at the ninth
# (wipe tile 8), the whole picture from the seventeenth, snow only adding light.
# Arguments: build directory, source directory.
set -euo pipefail
record=$1/snowlark-record
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Characters and music off, first station picture.
"$record" --seed 5 --frames 21 --every 4 --settings 0,0,0 --out "$work/frames" >/dev/null
[ "$(ls "$work/frames" | tr '\n' ' ')" = "frame_00000.bmp frame_00004.bmp frame_00008.bmp frame_00012.bmp frame_00016.bmp frame_00020.bmp " ] ||
  { echo "FAIL: frames written: $(ls "$work/frames")" >&2; exit 1; }
identify -format '%w %h %z\n' "$work/frames/frame_00020.bmp" | grep -qx '640 480 .*' ||
  { echo "FAIL: ImageMagick does not read a 640 x 480 picture" >&2; exit 1; }

/usr/bin/python3 - "$work/frames" "$source/resources/station1.bmp" <<'PY'
import struct, sys
from PIL import Image
frames, station = sys.argv[1], sys.argv[2]

def fail(text):
    sys.exit("FAIL: " + text)

# Header fields, read by hand.
raw = open(f"{frames}/frame_00020.bmp", "rb").read()
magic, size, _, offset = struct.unpack_from("<2sIIL", raw, 0)
(hsize, width, height, planes, bpp, compression, image_size) = struct.unpack_from("<IiiHHII", raw, 14)
want = (b"BM", 54 + 640 * 480 * 2, 54, 40, 640, 480, 1, 16, 0)
got = (magic, size, offset, hsize, width, height, planes, bpp, compression)
if got != want or len(raw) != size:
    fail(f"header {got} (file {len(raw)} bytes), expected {want}")

def five_bits(image):  # PIL widens 5-bit channels to 8 bits; take them back
    return [tuple((c * 31 + 127) // 255 for c in p) for p in image.convert("RGB").getdata()]

def frame(n):
    image = Image.open(f"{frames}/frame_{n:05d}.bmp")
    if image.size != (640, 480):
        fail(f"frame {n}: PIL reads {image.size}")
    return five_bits(image)

# The picture as the scene converts it: each 8-bit channel keeps its top 5 bits.
picture = [tuple(c >> 3 for c in p) for p in Image.open(station).convert("RGB").getdata()]

# The pixel data are the back buffer's words, bottom-up rows of 5-5-5:
# PIL's reading agrees with a decoding of the bytes by hand.
pixels = raw[54:]
f20 = frame(20)
for (x, y) in ((0, 0), (639, 0), (0, 479), (320, 240), (17, 401)):
    word = struct.unpack_from("<H", pixels, ((479 - y) * 640 + x) * 2)[0]
    by_hand = ((word >> 10) & 31, (word >> 5) & 31, word & 31)
    if word & 0x8000 or by_hand != f20[y * 640 + x]:
        fail(f"pixel {x},{y}: word {word:#06x}, PIL {f20[y * 640 + x]}")

def compare(n, expected):
    got = frame(n)
    exact = sum(1 for g, e in zip(got, expected) if g == e)
    darker = sum(1 for g, e in zip(got, expected) if any(gc < ec for gc, ec in zip(g, e)))
    print(f"frame {n}: {exact} of {len(got)} pixels exact, {darker} darker than expected")
    if darker:
        fail(f"frame {n}: {darker} pixels darker than the background (snow only adds light)")
    if exact < len(got) * 0.98:
        fail(f"frame {n}: only {exact} pixels as expected")

black = [(0, 0, 0)] * (640 * 480)
checker = [picture[i] if (i % 640 + i // 640) % 2 == 0 else (0, 0, 0) for i in range(640 * 480)]
compare(0, black)      # wipe tile 0: nothing of the picture yet
compare(8, checker)    # wipe tile 8: the pixels whose column and row add up to an even number
compare(16, picture)   # the whole picture
compare(20, picture)
PY
echo "frames read back as written"
