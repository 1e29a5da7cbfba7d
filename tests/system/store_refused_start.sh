#!/usr/bin/env bash
# A settings store the program refuses (a configuration folder writable by
# everyone) at start: the hosted scene ends with a message naming the store
# and exit code 1, never by a signal, on a large screen and in a small host
# window alike, and /s says that the settings folder is refused, not that its
# window could not be made.
set -u
source "$(dirname "$0")/lib.sh"
start_display 1024 768
in_work_folder
count_failures
unset XDG_CONFIG_HOME
export HOME=$WORK/refused
mkdir -p "$HOME/.config"
chmod 777 "$HOME/.config"

exec 7> >(exec "$BUILD/tests/x11_host_window" 200 150 >"$WORK/host.txt")
for i in $(seq 50); do [ -s "$WORK/host.txt" ] && break; sleep 0.1; done
host=$(cat "$WORK/host.txt")
[ -n "$host" ] || fail "no host window"

# name|arguments
while IFS='|' read -r name args; do
  [ -n "$name" ] || continue
  for run in 1 2 3; do
    "$BUILD/snowlark" $args >"$WORK/out.txt" 2>&1 & app=$!; PIDS+=($app)
    if ! exited_within 10 $app; then
      fail "$name, run $run: still running with a refused store"
      continue
    fi
    [ $RC = 1 ] || fail "$name, run $run: exit code $RC, not 1"
    grep -q "settings folder is refused" "$WORK/out.txt" || fail "$name, run $run: no word of the store: $(cat "$WORK/out.txt")"
  done
done <<CASES
the whole screen|--root
a small host window|--window-id $host
CASES

# /s: the message box, and the cause on standard error.
"$BUILD/snowlark" /s >"$WORK/out.txt" 2>&1 & app=$!; PIDS+=($app)
box=$(wait_window "初期化エラー") || fail "/s: no message box"
grep -q "settings folder is refused" "$WORK/out.txt" || fail "/s: the cause is not named: $(cat "$WORK/out.txt")"
xdotool windowfocus "$box" 2>/dev/null; sleep 0.2; xdotool key Return
exited_within 5 $app || fail "/s: the message box did not end it"
exec 7>&-

finish_counted "refused store at start"
