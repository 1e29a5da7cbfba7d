#!/usr/bin/env bash
# The music on the real desktop platform: opening the sound device prints
# nothing (sound or not), and the built-in song played for 3 seconds through
# FluidSynth's file driver, paced in real time by our timer thread, is audible
# and as long as the time it played.
# Arguments: build directory, source directory.
set -euo pipefail
build=$1
check="$build/snowlark_desktop_music_check"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$check" open >"$work/open.txt" 2>"$work/open.err"
cat "$work/open.txt"
if [ -s "$work/open.err" ]; then
  echo "opening the sound device printed:"; cat "$work/open.err"; exit 1
fi

"$check" play "$work/song.raw" 3
sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/song.raw" -n stat 2>"$work/stat.txt"
length=$(awk -F: '/^Length/ {print $2+0}' "$work/stat.txt")
rms=$(awk -F: '/^RMS +amplitude/ {print $2+0}' "$work/stat.txt")
awk -v l="$length" -v r="$rms" 'BEGIN {
  if (l < 2.5 || l > 6) { print "played " l " s of sound in 3 s"; exit 1 }
  if (r < 0.005) { print "RMS amplitude " r ": silent"; exit 1 }
  print "played " l " s in 3 s, RMS " r
}'
