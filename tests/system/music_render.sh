#!/usr/bin/env bash
# Listens to the built-in song as a user would: 30 seconds rendered offline
# through FluidSynth with the TimGM6mb font must be audible and not clip.
# Arguments: build directory, source directory.
set -euo pipefail
build=$1
font=/usr/share/sounds/sf2/TimGM6mb.sf2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tools/snowlark_song_render" "$work/song.wav" --seconds 30 --soundfont "$font" >/dev/null
sox "$work/song.wav" -n stat 2>"$work/stat.txt"
cat "$work/stat.txt"
length=$(awk -F: '/^Length/ {print $2+0}' "$work/stat.txt")
rms=$(awk -F: '/^RMS +amplitude/ {print $2+0}' "$work/stat.txt")
peak=$(awk -F: '/^Maximum amplitude/ {print $2+0}' "$work/stat.txt")
trough=$(awk -F: '/^Minimum amplitude/ {print -($2+0)}' "$work/stat.txt")
awk -v l="$length" -v r="$rms" -v p="$peak" -v t="$trough" 'BEGIN {
  if (l < 29.99 || l > 30.01) { print "length " l " s, expected 30 s"; exit 1 }
  if (r < 0.005) { print "RMS amplitude " r ": too quiet, is the song silent?"; exit 1 }
  if (p >= 0.999 || t >= 0.999) { print "peak " p " / " t ": clipping"; exit 1 }
  print "audible (RMS " r "), peak " p ", no clipping"
}'
