#!/usr/bin/env bash
# Makes the README's still and animated picture with the recorder, from a
# fixed seed so that the output is the same on every run.
# Usage: tools/make_readme_media.sh BUILD_DIR  (writes docs/snowlark.png and docs/snowlark.gif)
set -euo pipefail
cd "$(dirname "$0")/.."
record=$1/snowlark-record
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p docs

"$record" --seed 1225 --frames 401 --every 400 --out "$work" --video "$work/clip.mp4" >/dev/null
convert "$work/frame_00400.bmp" -strip docs/snowlark.png
# Four seconds from the fifteenth on, at 10 pictures a second and half size.
ffmpeg -hide_banner -loglevel error -y -ss 15 -t 4 -i "$work/clip.mp4" \
  -vf "fps=10,scale=320:240:flags=lanczos,split[a][b];[a]palettegen=max_colors=128:stats_mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=3:diff_mode=rectangle" \
  -loop 0 docs/snowlark.gif
ls -l docs/snowlark.png docs/snowlark.gif
