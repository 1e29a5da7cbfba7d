#!/usr/bin/env bash
# Host windows of extreme sizes: the hosted scene runs in each without a
# crash, keeps what it allocates within bounds (a window of its own of at
# most 4096 x 4096, centred in the host's), and dies by SIGTERM when sent
# it.
set -u
source "$(dirname "$0")/lib.sh"
start_display 800 600
in_work_folder
count_failures

# width height
while read -r width height; do
  [ -n "$width" ] || continue
  name="${width}x${height}"
  coproc HOST { exec "$BUILD/tests/x11_host_window" "$width" "$height"; }
  read -r -t 10 host <&"${HOST[0]}" || { fail "$name: no host window"; continue; }
  "$BUILD/snowlark" --window-id "$host" --no-music >"$WORK/out.txt" 2>&1 & app=$!; PIDS+=($app)
  sleep 4
  if ! kill -0 $app 2>/dev/null; then
    wait $app; fail "$name: ended with $? on its own: $(tail -3 "$WORK/out.txt")"
  else
    rss=$(awk '/^VmHWM/ { print $2 }' /proc/$app/status)
    [ "$rss" -lt 200000 ] || fail "$name: peak resident memory $rss kB"
    kill $app
    exited_within 5 $app || fail "$name: SIGTERM did not end it"
    killed_by TERM || fail "$name: exit code $RC after SIGTERM, not death by it"
  fi
  eval "exec ${HOST[1]}>&-"
  wait $HOST_PID 2>/dev/null
done <<'CASES'
65535 1
32767 32767
16384 16384
CASES

finish_counted "extreme host windows"
