#!/usr/bin/env bash
# The error log writes only files of its own: whatever is planted under the
# first log name (a symbolic link, a hard link, a pipe) is left as it was,
# the file it reaches keeps its bytes, and no later name is used up. Driven
# by the saver without a password switch, which logs the failed read when a
# key ends it.
set -u
source "$(dirname "$0")/lib.sh"
start_display 800 600
build=$BUILD
work=$WORK
count_failures
expected=$(printf 'RegQueryValue False(checkPassword)\n' | xxd -p | tr -d '\n')
# The music off: a MIDI device that cannot be opened would be logged first.
store="$XDG_CONFIG_HOME/snowlark/registry/HKEY_USERS/.Default/ScreenSaver/Snowlark"
mkdir -p "$store"
printf '\x03\x00\x00\x00\x01\x00\x02\x00\x00\x00' >"$store/setupdata.value"

# Runs the saver in a fresh current directory, ends it with a key and leaves
# its error log folder in $work/<name>/ERRORLOG.
run_saver() {  # name
  cd "$work/$1"
  "$build/snowlark" /s &
  local app=$!
  PIDS+=($app)
  wait_window "Screen Saver" >/dev/null || fail "$1: no saver window"
  sleep 1
  xdotool key space
  exited_within 10 $app || fail "$1: the saver did not end on a key"
  cd "$work"
}

# name: how the victim is planted at ERRORLOG/ELOG0000.LOG
for plant in none symlink hardlink fifo; do
  mkdir -p "$work/$plant/ERRORLOG"
  echo "keep me" >"$work/$plant/victim"
  log=$work/$plant/ERRORLOG/ELOG0000.LOG
  case $plant in
    none) ;;
    symlink) ln -s "$work/$plant/victim" "$log" ;;
    hardlink) ln "$work/$plant/victim" "$log" ;;
    fifo) mkfifo "$log" ;;
  esac
  run_saver $plant
  [ "$(cat "$work/$plant/victim")" = "keep me" ] || fail "$plant: the victim now holds $(xxd -p "$work/$plant/victim")"
  case $plant in
    none)
      [ "$(xxd -p "$log" | tr -d '\n')" = "$expected" ] || fail "none: the log holds $(xxd -p "$log")" ;;
    symlink)
      [ -L "$log" ] || fail "symlink: the planted link was replaced" ;;
    hardlink)
      [ "$(stat -c %h "$log")" = 2 ] && [ "$(stat -c %i "$log")" = "$(stat -c %i "$work/$plant/victim")" ] ||
        fail "hardlink: the planted link was replaced" ;;
    fifo)
      [ -p "$log" ] || fail "fifo: the planted pipe was replaced" ;;
  esac
  [ -e "$work/$plant/ERRORLOG/ELOG0001.LOG" ] && fail "$plant: a refused log file used up a number"
done

finish_counted "error log links"
