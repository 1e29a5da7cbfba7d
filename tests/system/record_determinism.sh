#!/usr/bin/env bash
# The recorder is repeatable: the same seed and settings give the same frames,
# sound and MIDI log byte for byte; another seed gives other snow over the
# same background.
# Arguments: build directory, source directory.
set -euo pipefail
record=$1/snowlark-record
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {  # run NAME SEED
  mkdir -p "$work/$1"
  "$record" --seed "$2" --frames 101 --every 20 --settings 1,0,1 --out "$work/$1/frames" \
    --audio "$work/$1/sound.wav" --midi-log "$work/$1/midi.log" >/dev/null
}
run a 42
run b 42
run c 43

ls "$work/a/frames" | tr '\n' ' ' | grep -qx 'frame_00000.bmp frame_00020.bmp frame_00040.bmp frame_00060.bmp frame_00080.bmp frame_00100.bmp ' ||
  fail "frames written: $(ls "$work/a/frames" | tr '\n' ' ')"
for f in frames/frame_00000.bmp frames/frame_00020.bmp frames/frame_00040.bmp frames/frame_00060.bmp \
         frames/frame_00080.bmp frames/frame_00100.bmp sound.wav midi.log; do
  cmp -s "$work/a/$f" "$work/b/$f" || fail "seed 42 twice: $f differs"
done

# Another seed: the snow differs once flakes are in view (after about three
# seconds), the rest does not.
/usr/bin/python3 - "$work/a/frames" "$work/c/frames" <<'PY' || fail "seed 43 against seed 42"
import sys
from PIL import Image, ImageChops
a, c = sys.argv[1], sys.argv[2]
for n in (80, 100):
    fa = Image.open(f"{a}/frame_{n:05d}.bmp").convert("RGB")
    fc = Image.open(f"{c}/frame_{n:05d}.bmp").convert("RGB")
    box = ImageChops.difference(fa, fc).getbbox()
    if box is None:
        sys.exit(f"frame {n}: same picture for both seeds")
    changed = sum(1 for p in ImageChops.difference(fa, fc).convert("L").getdata() if p)
    # Glowing flakes, not a different scene: a small part of the picture.
    if changed > 640 * 480 // 4:
        sys.exit(f"frame {n}: {changed} pixels differ, more than snow would")
    print(f"frame {n}: {changed} pixels differ in {box}")
PY
# The music does not depend on the snow.
cmp -s "$work/a/midi.log" "$work/c/midi.log" || fail "the MIDI log depends on the seed"
cmp -s "$work/a/sound.wav" "$work/c/sound.wav" || fail "the sound depends on the seed"
echo "same seed: identical; another seed: other snow"
