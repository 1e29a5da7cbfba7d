#!/usr/bin/env bash
# One melody written at many divisions (file ticks to the quarter note) must
# sound the same at every one: the recorder's MIDI log and its sound track are
# byte for byte those of the melody at division 480, whether the division
# divides the sequencer's 1920 internal ticks (96, 480, 1920) or not (7, 100,
# 256, 1000, 3840, 32767). The melody is written by Debian's python3-mido.
#
# At 120 beats per minute (set at time 0) the timer runs 39 internal ticks
# every 10 ms from the first callback's tempo change on, so the note at
# quarter n (internal tick 1920 n) goes out at (1 + 1920 n div 39) x 10 ms.
# Arguments: build directory, source directory.
set -euo pipefail
record=$1/snowlark-record
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

divisions="480 96 1920 7 100 256 1000 3840 32767"
quarters=16
/usr/bin/python3 - "$work" "$quarters" $divisions <<'PY'
import sys

import mido

work, quarters, divisions = sys.argv[1], int(sys.argv[2]), [int(d) for d in sys.argv[3:]]
scale = [60, 62, 64, 65, 67, 69, 71, 72]
keys = scale + scale[::-1]
for division in divisions:
    song = mido.MidiFile(type=1, ticks_per_beat=division)
    track = mido.MidiTrack()
    track.append(mido.MetaMessage("set_tempo", tempo=500000, time=0))
    track.append(mido.Message("program_change", program=0, time=0))
    for n in range(quarters):
        track.append(mido.Message("note_on", note=keys[n % len(keys)], velocity=100, time=0))
        track.append(mido.Message("note_off", note=keys[n % len(keys)], velocity=64, time=division))
    track.append(mido.MetaMessage("end_of_track", time=0))
    song.tracks.append(track)
    song.save("%s/song_%d.mid" % (work, division))
PY

for division in $divisions; do
  "$record" --seed 3 --frames 180 --settings 0,0,1 --song "$work/song_$division.mid" \
    --midi-log "$work/$division.log" --audio "$work/$division.wav" >/dev/null
done

# The reference: every note of the first pass at its quarter, at the time
# worked out above.
awk -v quarters="$quarters" '$3 == "90" && n < quarters {
    want = (1 + int(1920 * n / 39)) * 10
    if ($2 != 1920 * n || $1 != want) { print "note " n ": " $0 ", expected tick " 1920 * n " at " want " ms"; bad = 1 }
    n++
  }
  END {
    if (n < quarters) { print n " notes in the first 9 s, expected " quarters; bad = 1 }
    exit bad
  }' "$work/480.log" >"$work/check.txt" || { cat "$work/check.txt" >&2; fail "division 480 is off the beat"; }
sox "$work/480.wav" -n stat 2>&1 | awk -F: '/^RMS +amplitude/ { exit !($2 + 0 > 0.005) }' ||
  fail "division 480: the sound track is silent"
echo "division 480: $quarters quarter notes on the beat, audible"

for division in $divisions; do
  [ "$division" = 480 ] && continue
  if ! cmp -s "$work/480.log" "$work/$division.log"; then
    diff "$work/480.log" "$work/$division.log" | head -n 6 >&2
    fail "division $division: the MIDI log differs from division 480's"
  fi
  cmp -s "$work/480.wav" "$work/$division.wav" || fail "division $division: the sound differs from division 480's"
  echo "division $division: the same messages at the same times, the same sound"
done
