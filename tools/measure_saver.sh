#!/usr/bin/env bash
# Measures the saver under Xvfb beside a floor program that only converts and
# shows the same frames on the same kind of window (bench/present_floor.cpp),
# and prints both with their ratio:
#   - CPU of `/s` at 20 frames a second with the music off, per display size
#   - time from exec to the first frame presented (the wipe's first frames are
#     black: this is the first present, reported by SNOWLARK_PRESENT_LOG),
#     from STARTS starts of each program in turn
#   - peak resident memory (VmHWM) and resident growth over the run
#   - the music, to a PulseAudio null sink (which paces like a device): CPU
#     of the synthesis thread and of the sequencer's timer thread, and CPU
#     with the music on minus CPU with it off
# Each other figure is the median of RUNS runs.
#
# Usage: tools/measure_saver.sh BUILD_DIR [SECONDS] [RUNS]
# Environment: SIZES ("640x480 1920x1080"), SAVER (another saver binary to
# measure, e.g. an older build), PRESENT (gl or software: force a path),
# MUSIC (1: also measure the music, the default; 0: skip it), MUSIC_SIZE
# (display for the music, 640x480; SIZES="" measures only the music),
# THREADS (1: also show where the music's CPU goes, thread by thread, and
# how often each thread wakes, from one more run with the music on),
# SAMPLE (seconds between resident-memory samples, default 5), STARTS (starts
# of each program for the start-up figures, default 9).
set -u
build=$(cd "$1" && pwd)
seconds=${2:-20}
runs=${3:-3}
sizes=${SIZES-640x480 1920x1080}
saver=${SAVER:-$build/snowlark}
floor=$build/bench/present_floor
sample=${SAMPLE:-5}
starts=${STARTS:-9}
for tool in Xvfb "$saver" "$floor" "$build/snowlark-record"; do
  command -v "$tool" >/dev/null || { echo "measure_saver: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d)
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS
xvfb=""
pulse=""
cleanup() {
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
    for _ in $(seq 50); do
      if [ -e /tmp/.X11-unix/X$n ]; then
        export DISPLAY=:$n
        xdpyinfo >/dev/null 2>&1  # the first client pays for the server's set-up
        return 0
      fi
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.1
    done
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
# thread_ticks PID NAME: processor ticks of the process's threads of that name.
thread_ticks() {
  local task n=0 t
  for task in /proc/"$1"/task/*; do
    [ "$(cat "$task/comm" 2>/dev/null)" = "$2" ] || continue
    t=$(awk '{print $14 + $15}' "$task/stat" 2>/dev/null) && n=$(( n + t ))
  done
  echo "$n"
}
percent() { awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v s="$2" 'BEGIN{printf "%.2f", 100 * t / hz / s}'; }

# run_once COMMAND...: sets STARTUP (ms), STARTCPU (ms of processor time
# until then, which a busy machine does not inflate), CPU (% of a core), HWM (MB),
# GROWTH (kB of resident memory from the first sample to the last), SYNTH
# and TIMER (% of a core of the music's synthesis thread and of the timer
# thread that paces the MIDI sequencer).
run_once() {
  local log=$work/present.log t0 t1 pid c0 c1 r0 r1 start s0 s1 m0 m1
  t0=$EPOCHREALTIME
  SNOWLARK_PRESENT_LOG=1 "$@" 2>"$log" &
  pid=$!
  for _ in $(seq 200); do
    grep -q "first frame shown" "$log" && break
    sleep 0.05
  done
  t1=$(sed -n 's/.*first frame shown.* at \([0-9.]*\)$/\1/p' "$log" | head -n 1)
  if [ -z "$t1" ]; then
    echo "measure_saver: $1 showed no frame: $(cat "$log")" >&2
    kill "$pid" 2>/dev/null
    exit 1
  fi
  STARTUP=$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.0f", (b - a) * 1000}')
  STARTCPU=$(sed -n 's/.*first frame shown.* after \([0-9]*\) ms of CPU.*/\1/p' "$log" | head -n 1)
  sleep 2  # past start-up
  c0=$(cpu_ticks "$pid")
  s0=$(thread_ticks "$pid" music-synth)
  m0=$(thread_ticks "$pid" periodic-timer)
  r0=$(status_kb "$pid" VmRSS)
  start=$EPOCHREALTIME
  local left=$seconds
  while [ "$left" -gt 0 ]; do
    local step=$(( left < sample ? left : sample ))
    sleep "$step"
    left=$(( left - step ))
    r1=$(status_kb "$pid" VmRSS)
  done
  c1=$(cpu_ticks "$pid")
  s1=$(thread_ticks "$pid" music-synth)
  m1=$(thread_ticks "$pid" periodic-timer)
  local elapsed
  elapsed=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN{print b - a}')
  CPU=$(percent $(( c1 - c0 )) "$elapsed")
  SYNTH=$(percent $(( s1 - s0 )) "$elapsed")
  TIMER=$(percent $(( m1 - m0 )) "$elapsed")
  HWM=$(awk -v k="$(status_kb "$pid" VmHWM)" 'BEGIN{printf "%.1f", k / 1024}')
  GROWTH=$(( r1 - r0 ))
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null
}

# start_once COMMAND...: sets STARTUP and STARTCPU as run_once does, from a
# start that is ended as soon as the first frame is shown.
start_once() {
  local log=$work/start.log t0 t1 pid text=""
  t0=$EPOCHREALTIME
  SNOWLARK_PRESENT_LOG=1 "$@" 2>"$log" &
  pid=$!
  for _ in $(seq 500); do
    text=$(<"$log")  # read without a process of its own, which would compete
    [[ $text == *"first frame shown"* ]] && break
    sleep 0.02
  done
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  t1=$(sed -n 's/.*first frame shown.* at \([0-9.]*\)$/\1/p' "$log" | head -n 1)
  [ -n "$t1" ] || { echo "measure_saver: $1 showed no frame: $(cat "$log")" >&2; exit 1; }
  STARTUP=$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.0f", (b - a) * 1000}')
  STARTCPU=$(sed -n 's/.*first frame shown.* after \([0-9]*\) ms of CPU.*/\1/p' "$log" | head -n 1)
  sleep 0.3  # let the display settle
}

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END{print a[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{if (b > 0) printf "%.2f", a / b; else print "-"}'; }

# measure NAME COMMAND...: RUNS runs; medians in M_STARTUP M_STARTCPU M_CPU
# M_HWM M_GROWTH M_SYNTH M_TIMER.
measure() {
  local name=$1 s=() u=() c=() h=() g=() y=() t=()
  shift
  for _ in $(seq "$runs"); do
    run_once "$@"
    s+=("$STARTUP") u+=("$STARTCPU") c+=("$CPU") h+=("$HWM") g+=("$GROWTH") y+=("$SYNTH") t+=("$TIMER")
  done
  M_STARTUP=$(median "${s[@]}") M_STARTCPU=$(median "${u[@]}") M_CPU=$(median "${c[@]}")
  M_HWM=$(median "${h[@]}") M_GROWTH=$(median "${g[@]}") M_SYNTH=$(median "${y[@]}") M_TIMER=$(median "${t[@]}")
  echo "  $name: first present ms ${s[*]}; its CPU ms ${u[*]}; CPU % ${c[*]}; VmHWM MB ${h[*]}; growth kB ${g[*]};" \
    "synthesis thread % ${y[*]}; timer thread % ${t[*]}" >&2
}

# The floor shows the frames the saver shows: 100 frames from the recorder.
"$build/snowlark-record" --seed 1225 --frames 100 --out "$work/frames" >/dev/null || exit 1
present=()
[ -n "${PRESENT:-}" ] && present=(env SNOWLARK_PRESENT="$PRESENT")

echo "saver: $saver; $runs runs of ${seconds} s each, and $starts starts each for the start-up; medians; ratio = saver / floor"
printf '%-10s %-24s %10s %10s %7s\n' display figure saver floor ratio
for size in $sizes; do
  start_display "$size"
  store_settings 0
  # Start-up drifts with the machine's load from minute to minute: the saver
  # and the floor start in turn, STARTS times each.
  ss=() su=() fs=() fu=()
  for _ in $(seq "$starts"); do
    start_once "${present[@]}" "$saver" /s
    ss+=("$STARTUP") su+=("$STARTCPU")
    start_once "$floor" "$work/frames"
    fs+=("$STARTUP") fu+=("$STARTCPU")
  done
  echo "  starts $size: saver first present ms ${ss[*]}; its CPU ms ${su[*]}; floor ${fs[*]}; its CPU ms ${fu[*]}" >&2
  measure "saver $size" "${present[@]}" "$saver" /s
  saver_figures=("$(median "${ss[@]}")" "$(median "${su[@]}")" "$M_CPU" "$M_HWM" "$M_GROWTH")
  measure "floor $size" "$floor" "$work/frames"
  floor_figures=("$(median "${fs[@]}")" "$(median "${fu[@]}")" "$M_CPU" "$M_HWM" "$M_GROWTH")
  labels=("first present, ms" "CPU until then, ms" "CPU, % of a core" "VmHWM, MB" "resident growth, kB")
  for i in 0 1 2 3 4; do
    printf '%-10s %-24s %10s %10s %7s\n' "$size" "${labels[$i]}" "${saver_figures[$i]}" "${floor_figures[$i]}" \
      "$(ratio "${saver_figures[$i]}" "${floor_figures[$i]}")"
  done
  stop_display
done

[ "${MUSIC:-1}" = "1" ] || exit 0
# The music: FluidSynth plays into a PulseAudio null sink of this run's own.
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
store_settings 1
measure "saver $size, music on" "${present[@]}" "$saver" /s
on=$M_CPU synth=$M_SYNTH timer=$M_TIMER hwm=$M_HWM growth=$M_GROWTH
store_settings 0
measure "saver $size, music off" "${present[@]}" "$saver" /s
off=$M_CPU
stop_display
# The whole process's difference carries the drawing thread's noise; the
# music's own threads are counted apart as well.
printf '%-10s %-24s %10s\n' "$size" "synthesis thread, %" "$synth" "$size" "MIDI timer thread, %" "$timer" \
  "$size" "music on - off, %" "$(awk -v a="$on" -v b="$off" 'BEGIN{printf "%.2f", a - b}')" \
  "$size" "VmHWM music on, MB" "$hwm" "$size" "growth music on, kB" "$growth"

[ "${THREADS:-0}" = "1" ] || exit 0
# thread_figures PID: per thread "tid name ticks switches", switches being
# voluntary and involuntary context switches, i.e. wake-ups.
thread_figures() {
  local task
  for task in /proc/"$1"/task/*; do
    printf '%s %s %s %s\n' "${task##*/}" "$(tr ' ' _ <"$task/comm")" \
      "$(awk '{print $14 + $15}' "$task/stat" 2>/dev/null)" \
      "$(awk '/ctxt_switches/ {n += $2} END {print n}' "$task/status" 2>/dev/null)"
  done
}
start_display "$size"
store_settings 1
"${present[@]}" "$saver" /s 2>/dev/null &
pid=$!
sleep 3
thread_figures "$pid" | sort >"$work/threads0"
t0=$EPOCHREALTIME
sleep "$seconds"
thread_figures "$pid" | sort >"$work/threads1"
t1=$EPOCHREALTIME
kill -TERM "$pid"
wait "$pid" 2>/dev/null
stop_display
echo "threads with the music on, over ${seconds} s:"
join "$work/threads0" "$work/threads1" | awk -v hz="$(getconf CLK_TCK)" -v a="$t0" -v b="$t1" '{
  printf "  %-8s %-16s %6.2f %% of a core, %6.0f wake-ups a second\n", $1, $2, 100 * ($6 - $3) / hz / (b - a),
    ($7 - $4) / (b - a)
}' 
