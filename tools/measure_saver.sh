#!/usr/bin/env bash
# Measures the saver under Xvfb: time from start to the first frame on screen,
# and the process's CPU use while it runs at 20 frames a second.
# Usage: tools/measure_saver.sh BUILD_DIR [WIDTHxHEIGHT] [SECONDS] [RUNS]
set -u
build=$(cd "$1" && pwd)
size=${2:-640x480}
seconds=${3:-30}
runs=${4:-3}
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work HOME=$work XDG_CONFIG_HOME=$work/config
display=:$(( 30 + RANDOM % 9 ))
Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display
ticks=$(getconf CLK_TCK)
cpu=()
startup=()
for run in $(seq "$runs"); do
  start=$(date +%s%N)
  "$build/snowlark" /s &
  pid=$!
  # The first frame is on screen when the saver window's first present has
  # happened: poll the window until it is mapped and its centre is drawn.
  while :; do
    id=$(xdotool search --name '^Screen Saver$' 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      mean=$(import -window root -crop 64x64+288+208 png:- 2>/dev/null | convert png:- -format '%[fx:mean]' info: 2>/dev/null)
      [ "${mean:-0}" != "0" ] && break
    fi
    sleep 0.01
  done
  startup+=($(( ($(date +%s%N) - start) / 1000000 )))
  read -r u0 s0 < <(awk '{print $14, $15}' /proc/$pid/stat)
  sleep "$seconds"
  read -r u1 s1 < <(awk '{print $14, $15}' /proc/$pid/stat)
  cpu+=($(awk -v t=$(( u1 + s1 - u0 - s0 )) -v hz="$ticks" -v s="$seconds" 'BEGIN{printf "%.1f", 100 * t / hz / s}'))
  kill -TERM $pid; wait $pid 2>/dev/null
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }
echo "display ${size}: first frame visible after ms: ${startup[*]} (median $(median "${startup[@]}"))"
echo "display ${size}: CPU % over ${seconds} s: ${cpu[*]} (median $(median "${cpu[@]}"))"
