#!/usr/bin/env bash
# Regenerates the desktop entry's small icons, packaging/icons/snowlark-16.png
# and snowlark-32.png, from tools/art/icon.py drawn at those sizes (the small
# one without the finer details). The 64 x 64 icon is resources/icon.png, made
# by tools/make_pictures.sh. The output is the same on every run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in 16 32; do
    /usr/bin/python3 "$root/tools/art/icon.py" $size > "$work/icon$size.svg"
    rsvg-convert "$work/icon$size.svg" -o "$work/icon$size.png"
    /usr/bin/python3 -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).convert("RGBA").save(sys.argv[2], optimize=True)' \
        "$work/icon$size.png" "$root/packaging/icons/snowlark-$size.png"
done
