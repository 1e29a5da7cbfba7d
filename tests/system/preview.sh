#!/usr/bin/env bash
# The preview fills a host window with the preview picture, ignores keys,
# does not block a full-screen start, and ends when the host goes away.
source "$(dirname "$0")/lib.sh"
start_display 640 480

exec 7> >("$BUILD/tests/x11_host_window" 152 112 > "$WORK/host.id")
for i in $(seq 50); do [ -s "$WORK/host.id" ] && break; sleep 0.1; done
host=$(cat "$WORK/host.id")
[ -n "$host" ] || fail "no host window"

"$BUILD/snowlark" /p "$host" 7>&- & preview=$!; PIDS+=($preview)
sleep 1.5
import -window root "$WORK/shot.png"
# The host sits at (20, 20); the picture must cover it edge to edge.
for at in "22 22" "168 22" "22 128" "168 128" "95 75"; do
  [ "$(pixel "$WORK/shot.png" $at)" != "255 255 255" ] || fail "host pixel at $at still shows the host's background"
done
xdotool key --window "$host" a
sleep 0.5
kill -0 $preview 2>/dev/null || fail "a key ended the preview"

# A running preview does not count as a running saver.
"$BUILD/snowlark" /s 7>&- & saver=$!; PIDS+=($saver)
wait_window "Screen Saver" >/dev/null || fail "a preview blocked the saver"
kill -TERM $saver

exec 7>&-   # the host window goes away
exited_within 3 $preview || fail "the preview outlived its host"
[ $RC -eq 0 ] || fail "the preview exited with $RC"
echo "preview filled its host and ended with it"
