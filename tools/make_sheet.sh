#!/usr/bin/env bash
# Regenerates resources/characters.brd, the character sheet, from the drawing
# script tools/art/characters.py. The output is the same bytes on every run.
# Extra arguments go to the drawing script, e.g. --contact contact.png.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "make_sheet.sh: rsvg-convert (librsvg2-bin) is missing" >&2; exit 1; }
/usr/bin/python3 tools/art/characters.py resources/characters.brd "$@"
