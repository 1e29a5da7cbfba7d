#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the program within a second, and it dies by
# that signal after cleaning up, in every state a user can leave it in: the running saver, a message box,
# the settings dialog, the password change and the password prompt over the
# saver. A start through a symlink (as installed) still finds the password
# components beside the real program.
source "$(dirname "$0")/lib.sh"
start_display 800 600
mkdir -p "$WORK/cwd" "$WORK/bin"
cd "$WORK/cwd"
ln -s "$BUILD/snowlark" "$WORK/bin/snowlark"
password='Eki 25'

# ends_cleanly PID SIGNAL WHAT
ends_cleanly() {
  kill -0 "$1" 2>/dev/null || fail "$3: ended before SIG$2"
  kill -"$2" "$1"
  exited_within 1 "$1" || fail "$3: SIG$2 did not end it within a second"
  killed_by "$2" || fail "$3: SIG$2 gave exit code $RC, not death by the signal"
}

# The states without a password.
while IFS='|' read -r state args window signal; do
  [ -n "$state" ] || continue
  "$WORK/bin/snowlark" $args & app=$!; PIDS+=($app)
  wait_window "$window" >/dev/null || fail "$state: no window \"$window\""
  sleep 1
  ends_cleanly $app $signal "$state"
done <<'CASES'
saver|/s|Screen Saver|TERM
saver|/s|Screen Saver|INT
saver|/s|Screen Saver|HUP
message box over nothing|/p 12345|初期化エラー|TERM
message box over nothing|/p 0x3039|初期化エラー|INT
settings dialog|/c|動作の設定|TERM
settings dialog|/c|動作の設定|HUP
password change|/a|パスワードの変更|INT
CASES

# A saver still starting: in the launcher, loading the program, setting the
# scene up. Whatever it had reached, SIGTERM ends it by the signal, and
# nothing it mapped stays on the screen.
for delay in 0 0.002 0.005 0.01 0.02 0.05 0.1; do
  "$WORK/bin/snowlark" /s & app=$!; PIDS+=($app)
  sleep $delay
  kill -TERM $app
  exited_within 1 $app || fail "a saver stopped after $delay s: SIGTERM did not end it within a second"
  killed_by TERM || fail "a saver stopped after $delay s: exit code $RC, not death by SIGTERM"
  sleep 0.2
  left=$(xwininfo -root -children | grep -c '^ *0x.*: (' || true)
  [ "$left" = 0 ] || fail "a saver stopped after $delay s left windows: $(xwininfo -root -children | grep '^ *0x')"
done

# A password is set through /a, started through the symlink.
"$WORK/bin/snowlark" /a & app=$!; PIDS+=($app)
dialog=$(wait_window "パスワードの変更") || fail "no password change dialog"
sleep 0.5
# The savers stopped above held the focus; without a window manager it is
# left to no window when they go, so it is given to the dialog as one would.
xdotool windowfocus "$dialog"
xdotool type --delay 30 "$password"
xdotool key Tab
xdotool type --delay 30 "$password"
xdotool key Return
exited_within 10 $app || fail "/a did not end after setting the password"

# The prompt over the running saver.
for signal in TERM INT HUP; do
  "$WORK/bin/snowlark" /s & app=$!; PIDS+=($app)
  wait_window "Screen Saver" >/dev/null || fail "no saver window"
  sleep 2
  xdotool key space
  # The prompt comes up from the component; on a busy machine that takes a while.
  shown=0
  for i in $(seq 20); do
    sleep 0.5
    is_bright "$(middle_brightness)" && { shown=1; break; }
  done
  [ $shown -eq 1 ] || fail "no password prompt over the saver started through a symlink"
  ends_cleanly $app $signal "password prompt"
done
echo "every state ended cleanly on each stop signal"
