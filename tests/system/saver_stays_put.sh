#!/usr/bin/env bash
# Other clients against the running saver: a window that takes the focus and
# is raised over it does not keep it from being ended (it wins the focus and
# the top back), and when another client destroys its window the saver tears
# down, ends with code 0 and lets the next one start.
source "$(dirname "$0")/lib.sh"
start_display 640 480

exec 8> >("$BUILD/tests/x11_host_window" 152 112 > "$WORK/other.id")
for i in $(seq 50); do [ -s "$WORK/other.id" ] && break; sleep 0.1; done
other=$(cat "$WORK/other.id")
[ -n "$other" ] || fail "no other window"

run_saver() {
  "$BUILD/snowlark" /s 8>&- & saver=$!; PIDS+=($saver)
  win=$(wait_window "Screen Saver") || fail "no saver window appeared"
  sleep 1.5
}

# 1. The focus and the top go to another window, as a notification takes
# them; a key then still ends the saver, and the saver covers that window.
for how in "windowfocus" "windowraise" "windowfocus windowraise"; do
  run_saver
  for step in $how; do xdotool $step "$other"; done
  sleep 1.5
  import -window root "$WORK/shot.png"
  # The other window is white and sits at (20, 20) to (172, 132).
  [ "$(pixel "$WORK/shot.png" 96 76)" != "255 255 255" ] || fail "$how: the other window stays above the saver"
  xdotool key space
  exited_within 3 $saver || fail "$how: a key no longer ends the saver"
  [ $RC -eq 0 ] || fail "$how: the saver exited with $RC"
done

# 2. Another client destroys the saver's window.
run_saver
xdotool windowclose "$win"
exited_within 3 $saver || fail "the saver outlived its window"
[ $RC -eq 0 ] || fail "the saver exited with $RC when its window was destroyed"
"$BUILD/snowlark" /s 8>&- & next=$!; PIDS+=($next)
wait_window "Screen Saver" >/dev/null || fail "the lock was not released: no later saver starts"
kill -TERM $next
exited_within 2 $next || fail "the next saver did not end on SIGTERM"
exec 8>&-
echo "the saver kept the focus and the top, and ended with its window"
