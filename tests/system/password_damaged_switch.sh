#!/usr/bin/env bash
# A damaged password switch never opens the saver while a password hash is
# stored: with the switch too long, cut to its type, zero-filled (which reads
# as type 0), a folder, a link to a good value or gone, a key brings up the
# prompt and only the right password ends the saver. With
# no hash stored, a missing switch still lets a key end it.
set -u
source "$(dirname "$0")/lib.sh"
start_display 800 600
build=$BUILD
work=$WORK
in_work_folder
desktop="$XDG_CONFIG_HOME/snowlark/registry/HKEY_CURRENT_USER/Control Panel/desktop"
switch=$desktop/ScreenSaveUsePassword.value
password='Fubuki 12'
count_failures

start_saver() {
  "$build/snowlark" /s &
  app=$!
  PIDS+=($app)
  wait_window "Screen Saver" >/dev/null || fail "$1: no saver window"
  sleep 1.5
}

set_password_with_a "$password"
cp "$switch" "$work/good.value"

# name: how the switch is damaged
for damage in too_long type_alone zeros_8 zeros_5 folder link_to_good missing; do
  rm -rf "$switch"
  case $damage in
    too_long) printf '\x04\x00\x00\x00\x01\x00\x00\x00\x00' >"$switch" ;;
    type_alone) printf '\x04\x00\x00\x00' >"$switch" ;;
    zeros_8) head -c 8 /dev/zero >"$switch" ;;
    zeros_5) head -c 5 /dev/zero >"$switch" ;;
    folder) mkdir "$switch" ;;
    link_to_good) ln -s "$work/good.value" "$switch" ;;
    missing) ;;
  esac
  start_saver $damage
  xdotool key space
  sleep 1
  kill -0 $app 2>/dev/null || { fail "$damage: a key ended the saver without asking"; wait $app; continue; }
  prompt_up || fail "$damage: no prompt after a key"
  xdotool type --delay 20 "$password"
  xdotool key Return
  if exited_within 10 $app; then
    [ $RC = 0 ] || fail "$damage: exit code $RC after the right password"
  else
    fail "$damage: the right password did not end the saver"
  fi
done

# A cleared password (an empty hash) with no switch: a key ends the saver.
rm -rf "$switch"
printf '\x01\x00\x00\x00' >"$desktop/ScreenSavePasswordHash.value"
start_saver cleared
xdotool key space
exited_within 5 $app || fail "cleared: a key did not end the saver"

finish_counted "damaged password switch"
