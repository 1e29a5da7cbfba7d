#!/usr/bin/env bash
# Regenerates the station pictures, the preview picture and the icon from
# their generators in tools/art/:
#   resources/station1.bmp, station2.bmp (640 x 480), preview.bmp (160 x 120):
#     8-bit BI_RLE8 BMPs with a 256-entry colour table
#   resources/icon.ico (32 x 32 and 16 x 16, the sizes of a dialog and of a
#     title bar) and resources/icon.png (64 x 64, for a desktop entry)
# Each picture is drawn as SVG, rasterised by rsvg-convert, given a palette by
# pngquant and written by tools/art/png_to_rle8.py. The output is the same on
# every run. Usage: tools/make_pictures.sh [OUTPUT_DIR]   (default: resources/)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/resources}
py=/usr/bin/python3
art=$root/tools/art
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

picture() {  # generator, output name
    local name=$2
    "$py" "$art/$1" > "$work/$name.svg"
    rsvg-convert --background-color=black "$work/$name.svg" -o "$work/$name.png"
    pngquant 256 --speed 1 --nofs --strip --force --output "$work/$name.pal.png" "$work/$name.png"
    "$py" "$art/png_to_rle8.py" "$work/$name.png" "$work/$name.pal.png" "$out/$name.bmp"
}

picture station1.py station1
picture station2.py station2
picture preview.py preview

for size in 16 32 64; do
    "$py" "$art/icon.py" $size > "$work/icon$size.svg"
    rsvg-convert "$work/icon$size.svg" -o "$work/icon$size.png"
done
"$py" "$art/write_icon.py" "$out/icon.ico" "$work/icon32.png" "$work/icon16.png"
"$py" -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).convert("RGBA").save(sys.argv[2], optimize=True)' \
    "$work/icon64.png" "$out/icon.png"
