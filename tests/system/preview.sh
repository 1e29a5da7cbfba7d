#!/usr/bin/env bash
# The preview fills a host window with the preview picture (its id in decimal
# or hex), ignores keys, does not block a full-screen start, and ends when
# the host goes away. An id that names no window to draw in (beyond 32 bits,
# which would reach another window cut short, or no window at all) gives a
# message and exit code 1, and nothing is drawn; so does a missing id, or
# one that is 0 or no number, rather than falling back on the active window.
source "$(dirname "$0")/lib.sh"
start_display 640 480

exec 7> >("$BUILD/tests/x11_host_window" 152 112 > "$WORK/host.id")
for i in $(seq 50); do [ -s "$WORK/host.id" ] && break; sleep 0.1; done
host=$(cat "$WORK/host.id")
[ -n "$host" ] || fail "no host window"

"$BUILD/snowlark" /p "$(printf '0x%x' "$host")" 7>&- & preview=$!; PIDS+=($preview)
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

# Ids that are no window to draw in. The root window is 0x50d on Xvfb, so
# 2^32 + 0x50d would be cut to it. A fresh host window is the active one.
rm -f "$WORK/host.id"
exec 7> >("$BUILD/tests/x11_host_window" 152 112 active > "$WORK/host.id")
for i in $(seq 50); do [ -s "$WORK/host.id" ] && break; sleep 0.1; done
[ "$(xprop -root _NET_ACTIVE_WINDOW)" = "_NET_ACTIVE_WINDOW(WINDOW): window id # $(printf '0x%x' "$(cat "$WORK/host.id")")" ] ||
  fail "the host window is not the active one: $(xprop -root _NET_ACTIVE_WINDOW)"
sleep 0.3
import -window root "$WORK/before.png"
while IFS='|' read -r label args; do
  [ -n "$label" ] || continue
  "$BUILD/snowlark" $args 7>&- > "$WORK/out.txt" 2>&1 & bad=$!; PIDS+=($bad)
  box=$(wait_window "初期化エラー") || fail "$label: no message box"
  sleep 0.5
  import -window root "$WORK/after.png"
  xdotool windowfocus "$box" 2>/dev/null; sleep 0.2; xdotool key Return
  exited_within 3 $bad || fail "$label: the message box did not end it"
  [ $RC -eq 1 ] || fail "$label: exit code $RC, not 1"
  grep -q "not a window" "$WORK/out.txt" || fail "$label: no message on standard error"
  # Outside the message box, nothing was drawn over the desktop.
  # The host's lower part: a message box without a window manager covers its top.
  for area in 600x60+20+410 152x40+20+90; do
    changed=$(compare -metric AE -crop $area "$WORK/before.png" "$WORK/after.png" null: 2>&1 || true)
    [ "${changed%% *}" = 0 ] || fail "$label: drew on the display in $area ($changed pixels changed)"
  done
done <<CASES
beyond 32 bits|/p 4294968589
beyond 32 bits in hex|/p 0x10000050d
no such window in hex|/p 0x1f4
no such window|/p 12345
no id|/p
no id, upper case|/P
zero|/p 0
zero after a colon|/p:0
zero, dash|-p 0
not a number|/p abc
not a number, dash upper case|-P abc
CASES
exec 7>&-
echo "preview filled its host and ended with it, and refused ids that are no window"
