#!/usr/bin/env bash
# Measures the saver under Xvfb beside a floor measured in the same run: a
# plain Xlib program that maps a full-screen window and every 50 ms expands a
# frame of the saver's to 32 bits, scales it to the largest 4:3 area and puts
# it with MIT-SHM (bench/present_floor.cpp). Prints both with their ratio:
#   - start: exec to the window mapped (bench/map_watch.cpp: the first
#     window of the program's that the server maps, for the saver the black
#     one its launcher shows) and exec to the first frame presented
#     (SNOWLARK_PRESENT_LOG), from STARTS starts of each program in turn
#   - CPU of `/s` with the music off, the program's own and the X server's
#     (the laptop pays for both), per display size
#   - wake-ups: context switches a second of all the program's threads, and
#     of those the voluntary ones alone (the rest are preemptions, which a
#     busy machine adds)
#   - peak resident memory (VmHWM) and resident growth over the run
#   - the music on a PulseAudio null sink (which paces like a device): CPU,
#     wake-ups and VmHWM with the music on beside the same with it off, and
#     the sound server's own CPU and context switches
#   - at 1280 x 720, hosted as xscreensaver runs its hacks (`--root` into a
#     window named by XSCREENSAVER_WINDOW): the saver beside xscreensaver's
#     `galaxy`, when it is installed (GALAXY=0 skips it)
#   - the carol's loudness (EBU R 128): the recorder's WAV beside what the
#     saver plays into PulseAudio, the same LOUD_SECONDS from the first note
# Each figure but the start is the median of RUNS runs, taken in turn.
#
# Usage: tools/measure_saver.sh BUILD_DIR [SECONDS] [RUNS]
# Environment: SIZES ("640x480 1920x1080"), SAVER (another saver binary to
# measure, e.g. an older build), PRESENT (gl or software: force a path),
# MUSIC (0 skips the music), GALAXY (0 skips galaxy), LOUD_SECONDS (20; 0
# skips the loudness), THREADS (1: also show each thread's CPU and wake-ups
# with the music on and off), SAMPLE (seconds between resident-memory
# samples, default 5), STARTS (starts of each program, default 9),
# STARTS_ONLY (1: the start rows alone, then stop; tools/measure_page.py
# prints them beside the page's).
set -u
build=$(cd "$1" && pwd)
seconds=${2:-20}
runs=${3:-3}
sizes=${SIZES-640x480 1920x1080}
saver=${SAVER:-$build/snowlark}
floor=$build/bench/present_floor
watch=$build/bench/map_watch
sample=${SAMPLE:-5}
starts=${STARTS:-9}
loud_seconds=${LOUD_SECONDS:-20}
galaxy=/usr/libexec/xscreensaver/galaxy
for tool in Xvfb "$saver" "$floor" "$watch" "$build/snowlark-record"; do
  command -v "$tool" >/dev/null || { echo "measure_saver: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d)
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS
xvfb=""
pulse=""
host=""
cleanup() {
  [ -n "$host" ] && kill "$host" 2>/dev/null
  [ -n "$pulse" ] && kill "$pulse" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Characters on, alternating stations, music as given: the stored settings.
store_settings() {
  local dir=$XDG_CONFIG_HOME/snowlark/registry/HKEY_USERS/.Default/ScreenSaver/Snowlark
  mkdir -p "$dir"
  printf '\x03\x00\x00\x00\x01\x00\x02\x00\x0'"$1"'\x00' >"$dir/setupdata.value"
}

start_display() {
  local n
  for n in $(seq 90 139); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    # -noreset: the server would otherwise reset and compile its keymap anew
    # whenever its last client leaves, and the next start would wait for it.
    Xvfb :$n -screen 0 "${1}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
      # Another run may have taken the same number a moment earlier: the
      # display is ours only when its lock names our server, which takes it
      # by an atomic link before it listens.
      local owner=
      [ -e /tmp/.X11-unix/X$n ] && read -r owner 2>/dev/null </tmp/.X$n-lock
      if [ "$owner" = "$xvfb" ]; then
        export DISPLAY=:$n
        xdpyinfo >/dev/null 2>&1  # the first client pays for the server's set-up
        return 0
      fi
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb" 2>/dev/null
  done
  echo "measure_saver: no display" >&2
  exit 1
}

stop_display() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  xvfb=""
}

status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# switches PID: voluntary and involuntary context switches of all its threads.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n + 0}'; }
voluntary() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n + 0}'; }
percent() { awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v s="$2" 'BEGIN{printf "%.2f", 100 * t / hz / s}'; }

# run_once COMMAND...: after 2 s of start-up, over SECONDS: CPU (% of a
# core), XCPU (the X server's), WAKE (context switches a second), VWAKE (the
# voluntary ones), HWM (MB),
# GROWTH (kB of resident memory from the first sample to the last), and
# while the sound server runs, SCPU and SWAKE: its CPU and its threads'
# context switches a second (the laptop pays for its wake-ups too).
run_once() {
  local pid c0 c1 x0 x1 w0 w1 v0 v1 r0 r1 s0=0 s1=0 p0=0 p1=0 start elapsed left step
  "$@" 2>/dev/null &
  pid=$!
  sleep 3  # past start-up, the music's first notes and the presets they select included
  kill -0 "$pid" 2>/dev/null || { echo "measure_saver: $1 did not start" >&2; exit 1; }
  c0=$(cpu_ticks "$pid") x0=$(cpu_ticks "$xvfb") w0=$(switches "$pid") v0=$(voluntary "$pid")
  r0=$(status_kb "$pid" VmRSS)
  [ -n "$pulse" ] && s0=$(cpu_ticks "$pulse") p0=$(switches "$pulse")
  start=$EPOCHREALTIME
  left=$seconds
  while [ "$left" -gt 0 ]; do
    step=$(( left < sample ? left : sample ))
    sleep "$step"
    left=$(( left - step ))
    r1=$(status_kb "$pid" VmRSS)
  done
  c1=$(cpu_ticks "$pid") x1=$(cpu_ticks "$xvfb") w1=$(switches "$pid") v1=$(voluntary "$pid")
  [ -n "$pulse" ] && s1=$(cpu_ticks "$pulse") p1=$(switches "$pulse")
  elapsed=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN{print b - a}')
  CPU=$(percent $(( c1 - c0 )) "$elapsed")
  XCPU=$(percent $(( x1 - x0 )) "$elapsed")
  WAKE=$(awk -v n=$(( w1 - w0 )) -v s="$elapsed" 'BEGIN{printf "%.0f", n / s}')
  VWAKE=$(awk -v n=$(( v1 - v0 )) -v s="$elapsed" 'BEGIN{printf "%.0f", n / s}')
  SCPU=$(percent $(( s1 - s0 )) "$elapsed")
  SWAKE=$(awk -v n=$(( p1 - p0 )) -v s="$elapsed" 'BEGIN{printf "%.0f", n / s}')
  HWM=$(awk -v k="$(status_kb "$pid" VmHWM)" 'BEGIN{printf "%.1f", k / 1024}')
  GROWTH=$(( r1 - r0 ))
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null
}

# start_once COMMAND...: MAPPED and FIRST, ms from the exec to the window
# mapped and to the first frame shown, from a start that is ended as soon as
# the first frame is shown. The exec is the saver's launcher's (the program
# proper is a module it loads), so both spans hold the loading of the
# program and its libraries.
start_once() {
  local log=$work/start.log times=$work/times pid text="" t0 tm t1
  : >"$times"
  SNOWLARK_PRESENT_LOG=1 "$watch" "$times" "$@" 2>"$log" &
  pid=$!
  for _ in $(seq 500); do
    text=$(<"$log")  # read without a process of its own, which would compete
    [[ $text == *"first frame shown"* ]] && break
    sleep 0.02
  done
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  for _ in $(seq 50); do grep -q mapped "$times" && break; sleep 0.02; done
  t0=$(awk '$1 == "exec" {print $2}' "$times")
  tm=$(awk '$1 == "mapped" {print $2}' "$times")
  t1=$(sed -n 's/.*first frame shown.* at \([0-9.]*\)$/\1/p' "$log" | head -n 1)
  [ -n "$t0" ] && [ -n "$tm" ] && [ -n "$t1" ] || { echo "measure_saver: $1: $(cat "$log" "$times")" >&2; exit 1; }
  MAPPED=$(awk -v a="$t0" -v b="$tm" 'BEGIN{printf "%.0f", (b - a) * 1000}')
  FIRST=$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.0f", (b - a) * 1000}')
  sleep 0.3  # let the display settle
}

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END{print a[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{if (b > 0) printf "%.2f", a / b; else print "-"}'; }
sum() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a + b}'; }
row() { printf '%-10s %-30s %10s %10s %7s\n' "$1" "$2" "$3" "$4" "$(ratio "$3" "$4")"; }

# measure_pair NAME_A COMMAND_A NAME_B COMMAND_B (commands as strings of
# words): RUNS runs of each, in turn; medians in A_* and B_*.
declare -A figures
measure_pair() {
  local label=$1 n k
  local -a ca cb
  read -r -a ca <<<"$2"
  read -r -a cb <<<"$3"
  for k in a b; do for n in CPU XCPU ALL WAKE VWAKE HWM GROWTH SCPU SWAKE; do figures[$k$n]=""; done; done
  for _ in $(seq "$runs"); do
    for k in a b; do
      if [ $k = a ]; then run_once "${ca[@]}"; else run_once "${cb[@]}"; fi
      figures[${k}CPU]+=" $CPU" figures[${k}XCPU]+=" $XCPU" figures[${k}ALL]+=" $(sum "$CPU" "$XCPU")"
      figures[${k}WAKE]+=" $WAKE" figures[${k}VWAKE]+=" $VWAKE" figures[${k}HWM]+=" $HWM"
      figures[${k}GROWTH]+=" $GROWTH" figures[${k}SCPU]+=" $SCPU" figures[${k}SWAKE]+=" $SWAKE"
    done
  done
  for k in a b; do
    echo "  $label ($k): CPU %${figures[${k}CPU]}; X server %${figures[${k}XCPU]};" \
      "switches/s${figures[${k}WAKE]}; voluntary/s${figures[${k}VWAKE]}; VmHWM MB${figures[${k}HWM]}; growth kB${figures[${k}GROWTH]}" >&2
    for n in CPU XCPU ALL WAKE VWAKE HWM GROWTH SCPU SWAKE; do
      # shellcheck disable=SC2086
      figures[$k$n]=$(median ${figures[$k$n]})
    done
  done
}

# The floor shows the frames the saver shows: 100 frames from the recorder.
"$build/snowlark-record" --seed 1225 --frames 100 --out "$work/frames" >/dev/null || exit 1
present=""
[ -n "${PRESENT:-}" ] && present="env SNOWLARK_PRESENT=$PRESENT"

echo "saver: $saver; $runs runs of ${seconds} s each, $starts starts each; medians; ratio = saver / floor"
printf '%-10s %-30s %10s %10s %7s\n' display figure saver floor ratio
for size in $sizes; do
  start_display "$size"
  store_settings 0
  # Start-up drifts with the machine's load from minute to minute: the saver
  # and the floor start in turn, STARTS times each.
  sm=() sf=() fm=() ff=()
  for _ in $(seq "$starts"); do
    # shellcheck disable=SC2086
    start_once $present "$saver" /s
    sm+=("$MAPPED") sf+=("$FIRST")
    start_once "$floor" "$work/frames"
    fm+=("$MAPPED") ff+=("$FIRST")
  done
  echo "  starts $size: saver mapped ms ${sm[*]}, first frame ms ${sf[*]}; floor mapped ${fm[*]}, first frame ${ff[*]}" >&2
  row "$size" "exec to window mapped, ms" "$(median "${sm[@]}")" "$(median "${fm[@]}")"
  row "$size" "exec to first frame, ms" "$(median "${sf[@]}")" "$(median "${ff[@]}")"
  if [ "${STARTS_ONLY:-0}" = 1 ]; then
    stop_display
    continue
  fi
  measure_pair "$size" "$present $saver /s" "$floor $work/frames"
  row "$size" "CPU, % of a core" "${figures[aCPU]}" "${figures[bCPU]}"
  row "$size" "X server CPU, %" "${figures[aXCPU]}" "${figures[bXCPU]}"
  row "$size" "CPU with the X server, %" "${figures[aALL]}" "${figures[bALL]}"
  row "$size" "context switches a second" "${figures[aWAKE]}" "${figures[bWAKE]}"
  row "$size" "  of them voluntary" "${figures[aVWAKE]}" "${figures[bVWAKE]}"
  row "$size" "VmHWM, MB" "${figures[aHWM]}" "${figures[bHWM]}"
  row "$size" "resident growth, kB" "${figures[aGROWTH]}" "${figures[bGROWTH]}"
  stop_display
done

[ "${STARTS_ONLY:-0}" = 1 ] && exit 0

# Under xscreensaver: a hack draws into the window XSCREENSAVER_WINDOW names.
if [ "${GALAXY:-1}" = 1 ] && [ -x "$galaxy" ] && [ -x "$build/tests/x11_host_window" ]; then
  start_display 1280x720
  store_settings 0
  exec 8> >("$build/tests/x11_host_window" 1280 720 >"$work/host.id")
  host=$!
  for _ in $(seq 50); do [ -s "$work/host.id" ] && break; sleep 0.1; done
  export XSCREENSAVER_WINDOW
  XSCREENSAVER_WINDOW=$(cat "$work/host.id")
  measure_pair "1280x720 hosted" "$present $saver --root" "$galaxy -root"
  printf '%-10s %-30s %10s %10s %7s\n' display "hosted like xscreensaver's hacks" saver galaxy ratio
  row 1280x720 "CPU, % of a core" "${figures[aCPU]}" "${figures[bCPU]}"
  row 1280x720 "CPU with the X server, %" "${figures[aALL]}" "${figures[bALL]}"
  row 1280x720 "context switches a second" "${figures[aWAKE]}" "${figures[bWAKE]}"
  row 1280x720 "  of them voluntary" "${figures[aVWAKE]}" "${figures[bVWAKE]}"
  unset XSCREENSAVER_WINDOW
  exec 8>&-
  wait "$host" 2>/dev/null
  host=""
  stop_display
fi

[ "${MUSIC:-1}" = "1" ] || exit 0
# The music: FluidSynth plays into a PulseAudio null sink of this run's own.
# Left to set its latency by its streams' as a device's sink does (a sink
# without rewinds keeps the least, and wakes 2,000 times a second whatever
# plays), so that the sound server's wake-ups are those a desktop's has.
if ! command -v pulseaudio >/dev/null; then
  echo "music: pulseaudio is missing, not measured"
  exit 0
fi
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=no \
  --load="module-null-sink sink_name=measure" --load="module-native-protocol-unix" \
  --load="module-always-sink" >"$work/pulse.log" 2>&1 &
pulse=$!
for _ in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/pulse/native" ] || { echo "music: PulseAudio did not start"; exit 0; }
size=${MUSIC_SIZE:-640x480}
start_display "$size"
# The settings are read at start: a wrapper stores them before each run.
cat >"$work/with_music" <<EOF
#!/bin/sh
dir=\$XDG_CONFIG_HOME/snowlark/registry/HKEY_USERS/.Default/ScreenSaver/Snowlark
printf '\\003\\000\\000\\000\\001\\000\\002\\000\\00'"\$1"'\\000' >"\$dir/setupdata.value"
shift
exec "\$@"
EOF
chmod +x "$work/with_music"
store_settings 0
measure_pair "$size music on / off" "$work/with_music 1 $present $saver /s" "$work/with_music 0 $present $saver /s"
printf '%-10s %-30s %10s %10s %7s\n' display "the music" on off ratio
row "$size" "CPU, % of a core" "${figures[aCPU]}" "${figures[bCPU]}"
row "$size" "CPU with the X server, %" "${figures[aALL]}" "${figures[bALL]}"
row "$size" "context switches a second" "${figures[aWAKE]}" "${figures[bWAKE]}"
row "$size" "  of them voluntary" "${figures[aVWAKE]}" "${figures[bVWAKE]}"
row "$size" "VmHWM, MB" "${figures[aHWM]}" "${figures[bHWM]}"
row "$size" "resident growth, kB" "${figures[aGROWTH]}" "${figures[bGROWTH]}"
row "$size" "sound server CPU, %" "${figures[aSCPU]}" "${figures[bSCPU]}"
row "$size" "sound server switches a second" "${figures[aSWAKE]}" "${figures[bSWAKE]}"

# ebur128 FILE: "integrated LUFS, true peak dBTP" of a sound file.
ebur128() {
  ffmpeg -nostats -hide_banner -i "$1" -af ebur128=peak=true -f null - 2>&1 |
    awk '$1 == "I:" {i = $2} $1 == "Peak:" {p = $2} END {print i, p}'
}
if [ "$loud_seconds" -gt 0 ] && command -v parec >/dev/null && command -v ffmpeg >/dev/null; then
  store_settings 1
  parec -d measure.monitor --format=s16le --rate=44100 --channels=2 >"$work/heard.raw" &
  rec=$!
  "$saver" /s 2>/dev/null &
  pid=$!
  sleep $(( loud_seconds + 3 ))
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null
  kill "$rec"
  wait "$rec" 2>/dev/null
  # From the first note on, the same length of both.
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/heard.raw" "$work/heard.wav" silence 1 0.01 0.1% trim 0 "$loud_seconds"
  "$build/snowlark-record" --frames $(( (loud_seconds + 1) * 20 )) --settings 1,2,1 --audio "$work/made.wav" >/dev/null
  sox "$work/made.wav" "$work/made_cut.wav" silence 1 0.01 0.1% trim 0 "$loud_seconds"
  read -r hi hp <<<"$(ebur128 "$work/heard.wav")"
  read -r mi mp <<<"$(ebur128 "$work/made_cut.wav")"
  printf '%-10s %-30s %10s %10s\n' "first ${loud_seconds} s" "the carol's loudness" PulseAudio recorder
  printf '%-10s %-30s %10s %10s\n' "" "integrated, LUFS" "$hi" "$mi" "" "true peak, dBTP" "$hp" "$mp"
fi
stop_display

[ "${THREADS:-0}" = "1" ] || exit 0
# thread_figures PID: per thread "tid name ticks voluntary involuntary".
thread_figures() {
  local task
  for task in /proc/"$1"/task/*; do
    printf '%s %s %s %s\n' "${task##*/}" "$(tr ' ' _ <"$task/comm")" \
      "$(awk '{print $14 + $15}' "$task/stat" 2>/dev/null)" \
      "$(awk '/^voluntary_ctxt/ {v = $2} /^nonvoluntary_ctxt/ {n = $2} END {print v, n}' "$task/status" 2>/dev/null)"
  done
}
start_display "$size"
for music in 1 0; do
  store_settings "$music"
  "$saver" /s 2>/dev/null &
  pid=$!
  sleep 3
  thread_figures "$pid" | sort >"$work/threads0"
  t0=$EPOCHREALTIME
  sleep "$seconds"
  thread_figures "$pid" | sort >"$work/threads1"
  t1=$EPOCHREALTIME
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null
  echo "threads with the music $([ "$music" = 1 ] && echo on || echo off), over ${seconds} s:"
  join "$work/threads0" "$work/threads1" | awk -v hz="$(getconf CLK_TCK)" -v a="$t0" -v b="$t1" '{
    printf "  %-8s %-16s %6.2f %% of a core, %6.1f wake-ups and %6.1f preemptions a second\n", $1, $2,
      100 * ($7 - $3) / hz / (b - a), ($8 - $4) / (b - a), ($9 - $5) / (b - a)
  }'
done
stop_display
