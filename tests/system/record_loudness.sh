#!/usr/bin/env bash
# The carol at a listening level: the recorder's sound track of the whole
# song (144 s, rendered much faster than real time), measured with an EBU
# R 128 meter, must be at -20 LUFS integrated within 1 LU, with its true peak
# at most -1 dBTP. The saver's own sound comes from the same synthesizer at
# the same gain.
# Arguments: build directory, source directory.
set -euo pipefail
record=$1/snowlark-record
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v ffmpeg >/dev/null || fail "ffmpeg is missing"

"$record" --seed 1 --frames 2900 --settings 1,2,1 --audio "$work/carol.wav" >/dev/null
ffmpeg -nostats -hide_banner -i "$work/carol.wav" -af ebur128=peak=true -f null - 2>"$work/meter.txt" ||
  fail "the meter: $(tail -n 5 "$work/meter.txt")"
read -r integrated peak < <(awk '$1 == "I:" {i = $2} $1 == "Peak:" {p = $2} END {print i, p}' "$work/meter.txt")
[ -n "$integrated" ] && [ -n "$peak" ] || fail "no reading: $(tail -n 12 "$work/meter.txt")"
echo "the carol: integrated $integrated LUFS, true peak $peak dBTP"
awk -v i="$integrated" 'BEGIN { exit !(i >= -21 && i <= -19) }' || fail "integrated $integrated LUFS, not -20 +- 1"
awk -v p="$peak" 'BEGIN { exit !(p <= -1) }' || fail "true peak $peak dBTP, above -1"
