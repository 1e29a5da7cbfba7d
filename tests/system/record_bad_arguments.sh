#!/usr/bin/env bash
# Bad arguments: a clear message, exit code 2 and no file written, even when
# good output options come with them. Without ffmpeg a video cannot be made:
# a clear message, and again nothing written.
# Arguments: build directory, source directory.
set -euo pipefail
record=$1/snowlark-record
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/run"
touch "$work/plain-file"
outputs=(--out "$work/run/frames" --audio "$work/run/a.wav" --video "$work/run/v.mp4" --midi-log "$work/run/m.log")

while IFS='|' read -r args; do
  read -ra bad <<<"$args"
  code=0
  "$record" "${outputs[@]}" "${bad[@]}" >"$work/stdout" 2>"$work/stderr" || code=$?
  [ "$code" -eq 2 ] || fail "'$args': exit code $code, expected 2"
  grep -q '^snowlark-record: ' "$work/stderr" || fail "'$args': no message: $(cat "$work/stderr")"
  [ -z "$(ls -A "$work/run")" ] || fail "'$args': wrote $(ls -A "$work/run")"
  echo "'$args': $(head -n 1 "$work/stderr")"
done <<CASES
--frames 0
--frames -5
--frames 12x
--frames 100000001
--seed -1
--seed 4294967296
--seed 0x10
--every 0
--settings 1,2
--settings 1,2,1,0
--settings 1,x,1
--settings 1,,1
--settings 40000,0,0
--song $work/no-such-song.mid
--out $work/plain-file
--bogus 1
stray
--frames
--audio
--frames 500000
CASES

# A seed of the full 32 bits and settings outside what the dialog offers are
# fine (the scene treats any other background choice as alternation).
"$record" --seed 4294967295 --frames 2 --settings -1,7,0 >/dev/null || fail "a good command line was refused"

code=0
PATH=/nonexistent "$record" --frames 2 --video "$work/run/v.mp4" 2>"$work/stderr" >/dev/null || code=$?
[ "$code" -ne 0 ] || fail "--video without ffmpeg succeeded"
grep -q ffmpeg "$work/stderr" || fail "--video without ffmpeg: $(cat "$work/stderr")"
[ -z "$(ls -A "$work/run")" ] || fail "--video without ffmpeg wrote $(ls -A "$work/run")"
echo "no ffmpeg: $(cat "$work/stderr")"
