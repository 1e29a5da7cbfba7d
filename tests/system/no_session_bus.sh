#!/usr/bin/env bash
# Without a D-Bus session bus, /s and /c start none: no dbus-launch, session
# or accessibility bus is running after they end, and nothing of the kind is
# started while they run either.
set -u
source "$(dirname "$0")/lib.sh"
start_display 800 600
in_work_folder
count_failures
unset DBUS_SESSION_BUS_ADDRESS
command -v dbus-launch >/dev/null || { echo "no_session_bus: dbus-launch is not installed; nothing could start a bus"; }

# bus_processes: the bus processes started for this test's display and home.
bus_processes() {
  local p
  for p in $(pgrep -f 'dbus-launch|dbus-daemon|at-spi'); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "HOME=$HOME" && echo "$p $(cat /proc/$p/comm 2>/dev/null)"
  done
}
stop_bus_processes() { local p; for p in $(bus_processes | cut -d' ' -f1); do kill "$p" 2>/dev/null; done; }
trap 'stop_bus_processes; cleanup' EXIT

# name|arguments|window
while IFS='|' read -r name args window; do
  [ -n "$name" ] || continue
  "$BUILD/snowlark" $args >"$WORK/out.txt" 2>&1 & app=$!; PIDS+=($app)
  wait_window "$window" >/dev/null || fail "$name: no window"
  sleep 2
  kill $app
  exited_within 5 $app || fail "$name: SIGTERM did not end it"
  sleep 0.5
  left=$(bus_processes)
  [ -z "$left" ] || fail "$name: left running: $(echo $left)"
  stop_bus_processes
done <<'CASES'
saver|/s|Screen Saver
settings dialog|/c|動作の設定
CASES

finish_counted "no session bus"
