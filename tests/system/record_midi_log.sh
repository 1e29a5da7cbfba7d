#!/usr/bin/env bash
# The MIDI log of a small song, worked out by hand. The song (96 ticks to the
# quarter, so 20 internal ticks to its tick) sets 120 beats per minute at
# tick 0, changes to program 5, starts two notes (the second by running
# status), stops them a quarter later (1920 internal ticks) and sends the
# escaped bytes 01 02 03 an eighth after that (2880), then ends.
#
# GM System On goes out at play, outside any callback. The first callback
# comes at 10 ms (180 beats per minute: 58 ticks every 10 ms); its tempo event
# re-creates the timer at 39 ticks every 10 ms, first due at 20 ms, so tick t
# goes out in callback 1 + t div 39, at 10 ms each: 1920 at 500 ms, 2880 at
# 740 ms. At 750 ms every track has ended: the song rewinds and its timer is
# re-created, and the second pass starts at 760 ms, tick 0 again.
# Arguments: build directory, source directory.
set -euo pipefail
record=$1/snowlark-record
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

/usr/bin/python3 - "$work/song.mid" <<'PY'
import struct, sys
track = bytes.fromhex(
    "00 FF 51 03 07 A1 20"   # 500000 us a quarter: 120 beats per minute
    "00 C0 05"               # program 5
    "00 90 3C 64"            # note on
    "00 3E 64"               # note on, running status
    "60 80 3C 40"            # a quarter later: note off
    "00 3E 40"               # note off, running status
    "30 F7 03 01 02 03"      # an eighth later: escaped bytes
    "00 FF 2F 00")           # end of track
song = b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + b"MTrk" + struct.pack(">I", len(track)) + track
open(sys.argv[1], "wb").write(song)
PY

cat >"$work/pass.txt" <<'LOG'
0 -1 F0 7E 7F 09 01 F7
10 0 C0 05
10 0 90 3C 64
10 0 90 3E 64
500 1920 80 3C 40
500 1920 80 3E 40
740 2880 F7 01 02 03
760 0 C0 05
760 0 90 3C 64
760 0 90 3E 64
1250 1920 80 3C 40
1250 1920 80 3E 40
1490 2880 F7 01 02 03
LOG

# frames, settings, lines of the expected log: the run ends with the last
# callback before frames x 50 ms, so the callback at 500 ms is out of a run
# of 10 frames and in one of 11; music off sends nothing.
while read -r frames settings lines; do
  "$record" --seed 9 --frames "$frames" --settings "$settings" --song "$work/song.mid" \
    --midi-log "$work/midi.log" >/dev/null
  head -n "$lines" "$work/pass.txt" >"$work/expected.txt"
  diff "$work/expected.txt" "$work/midi.log" >"$work/diff.txt" ||
    { cat "$work/diff.txt" >&2; fail "$frames frames, settings $settings: log differs"; }
  echo "$frames frames, settings $settings: $lines lines as expected"
done <<'CASES'
10 0,0,1 4
11 1,2,1 6
30 0,1,1 13
20 1,2,0 0
CASES

# Without --song the built-in song plays: GM System On first, then its events
# from the first callback at 10 ms on, in the same form.
"$record" --seed 9 --frames 20 --midi-log "$work/builtin.log" >/dev/null
head -n 1 "$work/builtin.log" | grep -qx '0 -1 F0 7E 7F 09 01 F7' || fail "built-in song: $(head -n 1 "$work/builtin.log")"
tail -n +2 "$work/builtin.log" | grep -Evq '^[1-9][0-9]*0 [0-9]+( [0-9A-F]{2})+$' &&
  fail "built-in song: $(tail -n +2 "$work/builtin.log" | grep -Ev '^[1-9][0-9]*0 [0-9]+( [0-9A-F]{2})+$' | head -n 3)"
echo "built-in song: $(wc -l <"$work/builtin.log") messages in 1 s"
