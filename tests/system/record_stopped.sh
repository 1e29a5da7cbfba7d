#!/usr/bin/env bash
# A recording stopped by SIGINT, SIGTERM or SIGHUP takes back what it made,
# as a failed run does (its temporaries, the frames so far, the folders it
# made), leaves a file that was there before as it was, and then dies by the
# signal, so that whoever started it sees why it ended.
# Arguments: build directory, source directory.
set -euo pipefail
record=$(cd "$1" && pwd)/snowlark-record
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for signal in INT TERM HUP; do
  run=$work/$signal
  mkdir -p "$run"
  echo "kept" > "$run/a.wav"
  (cd "$run" && exec "$record" --seed 3 --frames 3000 --video v.mp4 --audio a.wav --out fr/x --every 50 \
    --midi-log m.log >/dev/null 2>"$work/stderr") & pid=$!
  # Stopped once it is well under way: frames written, ffmpeg encoding.
  for i in $(seq 100); do [ -e "$run/fr/x/frame_00100.bmp" ] && break; sleep 0.1; done
  [ -e "$run/fr/x/frame_00100.bmp" ] || fail "SIG$signal: the run never got going: $(cat "$work/stderr")"
  kill -$signal $pid
  code=0
  wait $pid || code=$?
  [ $code -eq $(( 128 + $(kill -l $signal) )) ] || fail "SIG$signal: exit code $code, not death by the signal"
  left=$(cd "$run" && find . -mindepth 1 | sort | tr '\n' ' ')
  [ "$left" = "./a.wav " ] || fail "SIG$signal: left behind: $left"
  [ "$(cat "$run/a.wav")" = kept ] || fail "SIG$signal: the file that was there before changed"
  echo "SIG$signal: $(head -n 1 "$work/stderr"); nothing left behind"
done
