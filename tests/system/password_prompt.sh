#!/usr/bin/env bash
# The screen saver password end to end, under a private X server: "/a" sets
# it (stored only as a hash), the saver then asks for it above the running
# scene, a wrong one keeps the saver running, the right one ends it with exit
# code 0; "/a" refuses a wrong old password and clears it with the right one.
set -u
source "$(dirname "$0")/lib.sh"
start_display 800 600
build=$BUILD
work=$WORK
# lib.sh gives a private home and runtime folder: the user's store and the
# running-saver lock are never touched.
in_work_folder
desktop="$XDG_CONFIG_HOME/snowlark/registry/HKEY_CURRENT_USER/Control Panel/desktop"
password='Yuki-no-eki 7'
count_failures

wait_exit() {  # pid, seconds, what
  for i in $(seq $(($2 * 10))); do kill -0 $1 2>/dev/null || break; sleep 0.1; done
  if kill -0 $1 2>/dev/null; then
    fail "still running: $3"
    kill -KILL $1
  fi
  wait $1
  code=$?
  [ $code = 0 ] || fail "exit code $code: $3"
}

# wait_window NAME: waits for the window and gives it the focus, as a window
# manager would; there is none here, and a saver that ended took the focus
# with its window.
wait_window() {  # name
  local id
  for i in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    # Bounded: --sync waits for as long as the focus goes elsewhere.
    [ -n "$id" ] && { timeout 5 xdotool windowfocus --sync "$id" 2>/dev/null; return 0; }
    sleep 0.1
  done
  fail "no window \"$1\""
  return 1
}

# 1. Set the password with /a: new password twice.
"$build/snowlark" /a &
app=$!
wait_window "パスワードの変更"
sleep 0.5
xdotool type --delay 30 "$password"
xdotool key Tab
xdotool type --delay 30 "$password"
xdotool key Return
wait_exit $app 10 "/a after setting"
[ "$(xxd -p "$desktop/ScreenSaveUsePassword.value")" = 0400000001000000 ] || fail "switch is $(xxd -p "$desktop/ScreenSaveUsePassword.value")"
head -c 7 "$desktop/ScreenSavePasswordHash.value" | tail -c 3 | grep -q '^\$y\$' || fail "the stored value is not a yescrypt hash"
grep -rqF "Yuki" "$XDG_CONFIG_HOME" && fail "the password is stored in the clear"
for f in "$desktop"/*.value; do
  [ "$(stat -c %a "$f")" = 600 ] || fail "$f is readable by others"
done
hash=$(xxd -p "$desktop/ScreenSavePasswordHash.value")

# 2. The saver asks for it above the scene; a wrong answer keeps it running.
"$build/snowlark" /s &
app=$!
wait_window "Screen Saver"
sleep 2
before=$(middle_brightness)
xdotool key space
prompt_up
shown=$(middle_brightness)
cp "$work/shot.png" "$build/password_prompt.png"
is_bright "$shown" || fail "no prompt over the scene (middle brightness $before -> $shown)"
xdotool type --delay 30 "not it"
xdotool key Return
sleep 3.5
kill -0 $app 2>/dev/null || fail "a wrong password ended the saver"
is_bright "$(middle_brightness)" && fail "the prompt stayed open after a wrong password"

# 3. Cancel keeps it running too; the right password ends it.
xdotool key space
prompt_up || fail "no prompt on the second request"
xdotool key Escape
sleep 1
kill -0 $app 2>/dev/null || fail "Escape in the prompt ended the saver"
xdotool key space
prompt_up || fail "no prompt on the third request"
xdotool type --delay 30 "$password"
xdotool key Return
wait_exit $app 10 "the saver after the right password"

# 4. /a with a wrong old password changes nothing; the right one clears it.
"$build/snowlark" /a &
app=$!
wait_window "パスワードの変更"
sleep 0.5
xdotool type --delay 30 "wrong old"
xdotool key Tab Tab
xdotool key Return
sleep 3
kill -0 $app 2>/dev/null || fail "a wrong old password closed the change dialog"
xdotool key Escape
wait_exit $app 10 "/a after Escape"
[ "$(xxd -p "$desktop/ScreenSavePasswordHash.value")" = "$hash" ] || fail "a wrong old password changed the hash"

"$build/snowlark" /a &
app=$!
wait_window "パスワードの変更"
sleep 0.5
xdotool type --delay 30 "$password"
xdotool key Return
wait_exit $app 10 "/a after clearing"
[ "$(xxd -p "$desktop/ScreenSaveUsePassword.value")" = 0400000000000000 ] || fail "clearing left the switch at $(xxd -p "$desktop/ScreenSaveUsePassword.value")"

# 5. Without a password a key ends the saver at once.
"$build/snowlark" /s &
app=$!
wait_window "Screen Saver"
sleep 2
xdotool key space
wait_exit $app 5 "the saver without a password"

finish_counted "password prompt"
