#!/usr/bin/env bash
# CPU use of the hosted mode drawing into an 800 x 600 host window under
# Xvfb, beside the full-screen saver on an 800 x 600 display in the same run
# (the baseline). Each runs SECONDS (default 30) after a 3 s start; the
# figure is user + system time from /proc/PID/stat over wall time.
# Usage: bash bench/hosts_cpu.sh BUILD_DIR [SECONDS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/system/lib.sh" "$1" "$here/.."
seconds=${2:-30}
start_display 800 600
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure LABEL COMMAND...: prints the share of one core.
measure() {
  local label=$1
  shift
  "$@" 8>&- & local pid=$!
  PIDS+=($pid)
  sleep 3
  kill -0 $pid 2>/dev/null || fail "$label did not start"
  local t0 c0 t1 c1
  t0=$(date +%s%N); c0=$(cpu_ticks $pid)
  sleep "$seconds"
  t1=$(date +%s%N); c1=$(cpu_ticks $pid)
  kill -TERM $pid
  exited_within 2 $pid || fail "$label did not end on SIGTERM"
  awk -v c=$(( c1 - c0 )) -v hz=$ticks -v ns=$(( t1 - t0 )) -v l="$label" \
    'BEGIN { printf "%-34s %5.1f %% of one core\n", l, 100 * (c / hz) / (ns / 1e9) }'
}

exec 8> >("$BUILD/tests/x11_host_window" 800 600 > "$WORK/host.id")
for i in $(seq 50); do [ -s "$WORK/host.id" ] && break; sleep 0.1; done
host=$(cat "$WORK/host.id")
echo "$seconds s each, Xvfb 800 x 600, $(nproc) cores"
measure "/s (baseline)" "$BUILD/snowlark" /s
measure "--root into an 800 x 600 window" env XSCREENSAVER_WINDOW=$host "$BUILD/snowlark" --root
exec 8>&-
