#!/usr/bin/env bash
# The saver never holds off the display's own blanking. While the full-screen
# saver or a hosted scene runs, the server's idle time keeps growing (nothing
# resets it), and on a display whose screen saver starts after a minute it
# does start with the full-screen saver running.
source "$(dirname "$0")/lib.sh"
# The server refuses to change its screen saver timeout at run time, so it is
# set at start: one minute, the shortest it takes.
start_display 640 480 -s 1

exec 8> >("$BUILD/tests/x11_host_window" 320 240 > "$WORK/host.id")
for i in $(seq 50); do [ -s "$WORK/host.id" ] && break; sleep 0.1; done
host=$(cat "$WORK/host.id")

# Idle time is counted from the last input; a program that holds blanking
# off resets it when it starts and every so often.
while IFS='|' read -r label args; do
  [ -n "$label" ] || continue
  xdotool mousemove 5 5 mousemove 10 10
  sleep 1
  "$BUILD/snowlark" $args 8>&- & saver=$!; PIDS+=($saver)
  sleep 2.5
  kill -0 $saver 2>/dev/null || fail "$label: did not start"
  idle=$(xssstate -i)
  [ "$idle" -ge 3000 ] || fail "$label: the server's idle time was reset while it ran ($idle ms after 3.5 s without input)"
  kill -TERM $saver
  exited_within 2 $saver || fail "$label: SIGTERM did not end it"
done <<CASES
full screen|/s
hosted|--window-id $host --no-music
CASES
exec 8>&-

# The real thing: the display's screen saver comes on over the running saver.
xdotool mousemove 20 20
"$BUILD/snowlark" /s & saver=$!; PIDS+=($saver)
on=0
for i in $(seq 80); do
  [ "$(xssstate -s)" = "on" ] && { on=1; break; }
  kill -0 $saver 2>/dev/null || fail "the saver ended while waiting for the display to blank"
  sleep 1
done
[ $on -eq 1 ] || fail "the display's screen saver never came on over the saver ($(xssstate -s), idle $(xssstate -i) ms)"
kill -0 $saver 2>/dev/null || fail "the saver ended when the display blanked"
echo "the display's own screen saver came on while the saver ran"
