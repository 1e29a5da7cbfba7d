#!/usr/bin/env bash
# The sound track: 44.1 kHz 16-bit stereo, exactly frames x 50 ms long, the
# song audible in it when music is on and silence when it is off; the video
# holds the frames and the sound together.
# Arguments: build directory, source directory.
set -euo pipefail
record=$1/snowlark-record
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# frames, settings, expected: audible or silent
while read -r frames settings expect; do
  wav=$work/sound-$frames-$settings.wav
  "$record" --seed 1 --frames "$frames" --settings "$settings" --audio "$wav" >/dev/null
  [ "$(soxi -r "$wav") $(soxi -c "$wav") $(soxi -b "$wav")" = "44100 2 16" ] || fail "$wav: $(soxi "$wav")"
  samples=$(soxi -s "$wav")
  [ "$samples" -eq $((frames * 2205)) ] || fail "$frames frames: $samples samples, expected $((frames * 2205))"
  rms=$(sox "$wav" -n stat 2>&1 | awk -F: '/^RMS +amplitude/ {print $2+0}')
  case $expect in
    audible) awk -v r="$rms" 'BEGIN { exit !(r > 0.005) }' || fail "$frames frames, $settings: RMS $rms, the song is not heard" ;;
    # FluidSynth dithers its output: silence is noise in the lowest bit.
    silent)  awk -v r="$rms" 'BEGIN { exit !(r < 0.0002) }' || fail "$frames frames, $settings: RMS $rms with music off" ;;
  esac
  echo "$frames frames, settings $settings: $samples samples, RMS $rms ($expect)"
done <<'CASES'
1 1,2,1 audible
61 1,2,1 audible
200 0,1,1 audible
100 1,2,0 silent
CASES

# One frame is 50 ms: the song's first notes go out 10 ms in and sound in it.

"$record" --seed 1 --frames 40 --video "$work/clip.mp4" >/dev/null
ffprobe -v error -show_entries stream=codec_type,width,height,nb_frames,sample_rate,channels -of csv=p=0 \
  "$work/clip.mp4" >"$work/streams.txt"
grep -qx 'video,640,480,40' "$work/streams.txt" || fail "video stream: $(cat "$work/streams.txt")"
grep -qx 'audio,44100,2,.*' "$work/streams.txt" || fail "audio stream: $(cat "$work/streams.txt")"
[ "$(ls "$work" | grep -c clip)" -eq 1 ] || fail "left behind: $(ls "$work")"
echo "video: $(tr '\n' ' ' <"$work/streams.txt")"
