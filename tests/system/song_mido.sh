#!/usr/bin/env bash
# Reads the song with Debian's python3-mido and plays it through the
# program's own sequencer on virtual time, and requires that both see a
# format 1 file of ten tracks at division 480, two to three minutes long, with
# the same messages at the same ticks, and that no note is left sounding when
# the sequencer starts the song over.
# Usage: song_mido.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
song=$src/resources/song.mid
events=$build/tools/snowlark_song_events
if [ ! -x "$events" ]; then
    echo "missing $events: build the snowlark_song_events target" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$events" "$song" >"$work/ours.txt"

/usr/bin/python3 - "$song" "$work/ours.txt" <<'PY'
import sys

import mido

song_path, ours_path = sys.argv[1], sys.argv[2]
song = mido.MidiFile(song_path)
faults = []
if song.type != 1:
    faults.append("format %d, not 1" % song.type)
if len(song.tracks) != 10:
    faults.append("%d tracks, not 10" % len(song.tracks))
if song.ticks_per_beat != 480:
    faults.append("division %d, not 480" % song.ticks_per_beat)
if not 120.0 <= song.length <= 180.0:
    faults.append("mido length %.1f s, not 2 to 3 minutes" % song.length)

# Every message that goes out, in the sequencer's order: by time, then by
# track, then in file order. Meta events are never sent.
theirs = []
for index, track in enumerate(song.tracks):
    tick = 0
    for order, msg in enumerate(track):
        tick += msg.time
        if not msg.is_meta:
            theirs.append((tick, index, order, " ".join("%02X" % b for b in msg.bytes())))
theirs = ["%d %s" % (tick, text) for tick, _, _, text in sorted(theirs)]

lines = open(ours_path).read().splitlines()
start = [l for l in lines if l.startswith("start ")]
loop = [int(l.split()[1]) for l in lines if l.startswith("loop ")]
ours = [l for l in lines if not l.startswith(("start ", "loop "))]
if start != ["start F0 7E 7F 09 01 F7"]:
    faults.append("play sent %s before the song, not GM System On alone" % start)
if ours != theirs:
    first = next((i for i in range(min(len(ours), len(theirs))) if ours[i] != theirs[i]), min(len(ours), len(theirs)))
    faults.append("message %d differs: ours %r, mido %r (%d and %d messages)" % (
        first, ours[first] if first < len(ours) else None, theirs[first] if first < len(theirs) else None,
        len(ours), len(theirs)))
if len(loop) != 1 or not 120000 <= loop[0] <= 180000:
    faults.append("the sequencer started over after %s ms, not 2 to 3 minutes" % loop)

sounding = set()
for line in ours:
    fields = line.split()
    status, data = int(fields[1], 16), [int(b, 16) for b in fields[2:]]
    kind, key = status & 0xF0, (status & 0x0F, data[0] if data else None)
    if kind == 0x90 and data[1] > 0:
        sounding.add(key)
    elif kind in (0x80, 0x90):
        sounding.discard(key)
if sounding:
    faults.append("notes still sounding when the song starts over: %s" % sorted(sounding))

if faults:
    sys.exit("FAIL " + "; ".join(faults))
print("ok %s: %.1f s by mido, loop after %d ms, %d messages alike" % (song_path, song.length, loop[0], len(ours)))
PY
