#!/usr/bin/env bash
# The recorder's output names are only names: one that starts with '-' is not
# read as an option by ffmpeg. A run that fails leaves none of its own files or
# folders behind and the files that were there before as they were; it exits
# without leaking (under the sanitizers of the debug build, LeakSanitizer
# watches every run here).
# Arguments: build directory, source directory.
set -euo pipefail
record=$(cd "$1" && pwd)/snowlark-record
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export ASAN_OPTIONS=detect_leaks=1

# ---- names that look like options ----
mkdir "$work/plain" "$work/dash"
"$record" --seed 9 --frames 30 --every 10 --out "$work/plain/frames" --audio "$work/plain/sound.wav" \
  --midi-log "$work/plain/midi.log" >/dev/null
(cd "$work/dash" && "$record" --seed 9 --frames 30 --every 10 --out -frames --audio -sound.wav \
  --midi-log -midi.log --video -clip.mp4 >/dev/null 2>"$work/stderr") || fail "names with a dash: $(cat "$work/stderr")"
for f in sound.wav midi.log frames/frame_00000.bmp frames/frame_00020.bmp; do
  cmp -s "$work/plain/$f" "$work/dash/-$f" || fail "-$f is not what the same run writes under a plain name"
done
streams=$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$work/dash/-clip.mp4" | sort | tr '\n' ' ')
[ "$streams" = "audio video " ] || fail "-clip.mp4 holds '$streams'"
left=$(ls -A "$work/dash" | tr '\n' ' ')
[ "$left" = "-clip.mp4 -frames -midi.log -sound.wav " ] || fail "after the run with dashed names: $left"
echo "dashed names: written as named, video with $streams"

# ---- failed runs ----
# A stand-in ffmpeg that fails as the real one can: after taking some frames
# (a full disk, say), or at the end when the sound is added.
mkdir "$work/bin"
cat >"$work/bin/ffmpeg" <<'SH'
#!/bin/sh
case " $* " in
  *" aac "*) exit 1 ;;                                  # adding the sound
  *) [ "$FFMPEG_TAKES" = all ] && { cat >/dev/null; exit 0; }
     head -c 2000000 >/dev/null; exit 1 ;;              # encoding: gives up after a few frames
esac
SH
chmod +x "$work/bin/ffmpeg"

# Each case runs in a folder holding a file of its own and an old frame, and
# may name them as outputs: they must come out of the failed run unchanged.
while IFS='|' read -r name takes args; do
  dir=$work/case-$name
  mkdir -p "$dir/old-frames"
  echo "kept" >"$dir/kept.wav"
  echo "old picture" >"$dir/old-frames/frame_00000.bmp"
  echo "old note" >"$dir/old-frames/note.txt"
  before=$(cd "$dir" && find . | sort | tr '\n' ' ')
  read -ra extra <<<"$args"
  code=0
  (cd "$dir" && PATH="$work/bin:$PATH" FFMPEG_TAKES=$takes "$record" --seed 3 --frames 40 "${extra[@]}") \
    >/dev/null 2>"$work/stderr" || code=$?
  ! grep -q LeakSanitizer "$work/stderr" || fail "$name: leaks: $(grep -A12 LeakSanitizer "$work/stderr")"
  [ "$code" -eq 1 ] || fail "$name: exit code $code, expected 1: $(cat "$work/stderr")"
  grep -q '^snowlark-record: ' "$work/stderr" || fail "$name: no message"
  after=$(cd "$dir" && find . | sort | tr '\n' ' ')
  [ "$after" = "$before" ] || fail "$name: left [$after], had [$before]"
  [ "$(cat "$dir/kept.wav")" = kept ] || fail "$name: kept.wav was changed"
  [ "$(cat "$dir/old-frames/note.txt")" = "old note" ] || fail "$name: the old folder's note was changed"
  echo "$name: $(head -n 1 "$work/stderr"), nothing left behind"
done <<CASES
audio-folder-missing|all|--out new/frames --midi-log m.log --audio missing/x.wav
log-folder-missing|all|--out new/frames --audio a.wav --midi-log missing/m.log
encoder-gives-up|some|--out new/deep/frames --midi-log m.log --audio kept.wav --video v.mp4
sound-not-added|all|--out new/frames --midi-log m.log --audio a.wav --video v.mp4
into-old-folder|some|--out old-frames --every 20 --video v.mp4
CASES
