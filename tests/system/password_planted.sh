#!/usr/bin/env bash
# The program proper, the password components and the GTK module are loaded
# only from the lib folder beside the executable: copies planted in the
# current directory or on the library path are never loaded, not even when
# the real ones are missing, and a component file that others may write is
# refused.
set -u
source "$(dirname "$0")/lib.sh"
start_display 800 600
build=$BUILD
work=$WORK
mkdir -p "$work/cwd/lib" "$work/cwd/ERRORLOG"
count_failures

# A password is in use.
desktop="$XDG_CONFIG_HOME/snowlark/registry/HKEY_CURRENT_USER/Control Panel/desktop"
mkdir -p "$desktop"
printf '\x04\x00\x00\x00\x01\x00\x00\x00' >"$desktop/ScreenSaveUsePassword.value"

# The planted copies, under every name a careless loader might try.
cd "$work/cwd"
for name in PASSWORD.CPL password.cpl MPR.DLL snowlark-password.so snowlark-mpr.so snowlark-gtk.so snowlark-music.so \
  snowlark-saver.so; do
  cp "$build/tests/planted_component.so" "$name"
  cp "$build/tests/planted_component.so" "lib/$name"
done
export LD_LIBRARY_PATH=$work/cwd:$work/cwd/lib

# Installs the program in a folder of its own; $2 says what its lib holds
# besides the program proper and the GTK module, which shows the message boxes.
install_copy() {
  mkdir -p "$work/$1/lib"
  cp "$build/snowlark" "$work/$1/"
  cp "$build/lib/snowlark-saver.so" "$build/lib/snowlark-gtk.so" "$work/$1/lib/"
  case $2 in
    none) ;;
    real) cp "$build/lib/"* "$work/$1/lib/" ;;
    writable) cp "$build/lib/"* "$work/$1/lib/" && chmod g+w,o+w "$work/$1/lib/snowlark-"{password,mpr}.so ;;
  esac
}

wait_window() {
  for i in $(seq 100); do
    xdotool search --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# A saver of this copy, a key, and then: the message box that says the
# password cannot be verified ("box"), or the real prompt ("prompt").
run_saver() {
  rm -f ERRORLOG/*
  "$work/$1/snowlark" /s &
  app=$!
  wait_window "Screen Saver" || fail "$1: no saver window"
  sleep 2
  xdotool key space
  if [ "$2" = box ]; then
    wait_window "設定値取得エラー" || fail "$1: no message box"
    xdotool key Return
    sleep 0.5
    # (Before it, a copy without the music module logs the silent scene.)
    grep -qx "LoadLibrary False(checkPassword)" ERRORLOG/*.LOG 2>/dev/null ||
      fail "$1: log holds '$(cat ERRORLOG/*.LOG 2>/dev/null)'"
  else
    prompt_up || fail "$1: no prompt (middle brightness $(middle_brightness))"
    xdotool key Escape
    sleep 0.5
  fi
  kill -0 $app 2>/dev/null || fail "$1: the saver ended without the password"
  kill -KILL $app  # a plain kill would wait for a frozen message loop
  wait $app 2>/dev/null
  [ -e planted-component-was-loaded ] && fail "$1: a planted component was loaded"
  rm -f planted-component-was-loaded
}

install_copy bare none
install_copy loose writable
install_copy installed real
run_saver bare box
run_saver loose box
run_saver installed prompt

# /a without its component says so, and loads nothing planted.
"$work/bare/snowlark" /a &
app=$!
wait_window "^saver$" || fail "/a: no message box"
sleep 0.5
xdotool windowfocus --sync "$(xdotool search --name '^saver$' | head -1)"
xdotool key Return
for i in $(seq 50); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
kill -0 $app 2>/dev/null && { fail "/a did not end"; kill -KILL $app; }
wait $app
[ -e planted-component-was-loaded ] && fail "/a: a planted component was loaded"

# A program proper that others may write is refused: the launcher says why
# and ends, whatever command line it was given.
install_copy open real
chmod o+w "$work/open/lib/snowlark-saver.so"
for args in /s --version; do
  "$work/open/snowlark" $args >"$work/open.out" 2>&1; rc=$?
  [ $rc = 1 ] || fail "$args with the program open to others: exit code $rc"
  grep -q "lib/snowlark-saver.so did not load" "$work/open.out" || fail "$args with the program open to others: $(cat "$work/open.out")"
done

finish_counted "planted components"
