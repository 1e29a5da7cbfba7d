#!/usr/bin/env bash
# The music played on a PulseAudio sound server, as the saver plays it where
# one runs: the built-in song on a private server's null sink, recorded from
# the sink's monitor, must reach the synth (GM System On acted on), be
# audible, last as long as it played, less the buffer (0.56 s) that a close
# drops, and have no hole where the stream ran dry. Then the saver plays on
# that server, on a sink that sets its latency by its streams' as a device's
# does, and must leave it a latency that lets it sleep between wake-ups;
# then the server goes away under it: the music falls silent, the saver goes
# on and still ends at once.
# Arguments: build directory, source directory.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
for tool in pulseaudio parec pactl sox python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done

# Without rewinds: a rewind renders again audio that the monitor has passed
# on already, and the recording would lack a second or so of the song.
pulseaudio -n --daemonize=no --exit-idle-time=-1 --load="module-null-sink sink_name=music norewinds=1" \
  --load="module-null-sink sink_name=device" --load="module-native-protocol-unix" \
  --load="module-always-sink" >"$WORK/pulse.log" 2>&1 &
pulse=$!
PIDS+=($pulse)
for _ in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/pulse/native" ] || fail "PulseAudio did not start: $(cat "$WORK/pulse.log")"

parec -d music.monitor --format=s16le --rate=44100 --channels=2 >"$WORK/heard.raw" &
recorder=$!
PIDS+=($recorder)
sleep 0.5
"$BUILD/snowlark_desktop_music_check" device 4 || fail "the song did not play on the sound server"
kill "$recorder"
wait "$recorder" 2>/dev/null || true

# The loudness of the song alone: from its first sound on.
sox -t raw -r 44100 -e signed -b 16 -c 2 "$WORK/heard.raw" "$WORK/heard.wav" silence 1 0.01 0.5%
sox "$WORK/heard.wav" -n stat 2>"$WORK/stat.txt"
length=$(awk -F: '/^Length/ {print $2+0}' "$WORK/stat.txt")
rms=$(awk -F: '/^RMS +amplitude/ {print $2+0}' "$WORK/stat.txt")
echo "heard ${length} s of music, RMS $rms"
awk -v l="$length" -v r="$rms" 'BEGIN {
  if (r < 0.005) { print "RMS amplitude " r ": the sink heard nothing"; exit 1 }
  if (l < 3.3 || l > 4.6) { print "heard " l " s of music in 4 s"; exit 1 }
}' || fail "the music on the sound server"
# A stream that runs dry is filled with silence: every sample 0.
hole=$(python3 - "$WORK/heard.raw" <<'PY'
import array, sys
a = array.array("h")
a.frombytes(open(sys.argv[1], "rb").read())
sounding = [i for i in range(0, len(a), 2) if abs(a[i]) > 160 or abs(a[i + 1]) > 160]
run = longest = 0
for i in range(sounding[0], sounding[-1], 2):
    run = run + 1 if a[i] == 0 and a[i + 1] == 0 else 0
    longest = max(longest, run)
print(f"{longest / 44.1:.1f}")
PY
)
echo "the longest silence inside the music: $hole ms"
awk -v h="$hole" 'BEGIN { exit !(h < 5) }' || fail "a hole of $hole ms in the music"

start_display 640 480
store="$XDG_CONFIG_HOME/snowlark/registry/HKEY_USERS/.Default/ScreenSaver/Snowlark"
mkdir -p "$store"
printf '\x03\x00\x00\x00\x01\x00\x02\x00\x01\x00' >"$store/setupdata.value"  # the music on
pactl set-default-sink device
"$BUILD/snowlark" /s 2>"$WORK/saver.err" &
saver=$!
PIDS+=($saver)
wait_window "Screen Saver" >/dev/null || fail "no saver window appeared"
for _ in $(seq 50); do
  [ -n "$(pactl list short sink-inputs 2>/dev/null)" ] && break
  sleep 0.1
done
[ -n "$(pactl list short sink-inputs 2>/dev/null)" ] || fail "the saver's music did not reach the sound server"
# A stream whose buffer the server cannot split into a device's part and its
# own runs the device at its least latency: half a millisecond, 2,000
# wake-ups a second for as long as the saver plays.
sleep 1
latency=$(pactl list sinks | awk '/Name: device/ {on = 1} on && /Latency:/ {print $(NF - 1); exit}')
echo "the device sink's configured latency with the saver playing: ${latency:-?} us"
[ -n "$latency" ] && [ "$latency" -ge 40000 ] || fail "the saver's stream left the device a latency of ${latency:-?} us"
kill -KILL "$pulse"
sleep 1
kill -0 "$saver" 2>/dev/null || fail "the saver ended with its sound server: $(cat "$WORK/saver.err")"
kill -TERM "$saver"
exited_within 1 "$saver" || fail "the saver did not end within a second of SIGTERM after losing its sound server"
killed_by TERM || fail "the saver ended with $RC after losing its sound server, not by SIGTERM"
echo "the saver went on without its sound server and ended by SIGTERM"
