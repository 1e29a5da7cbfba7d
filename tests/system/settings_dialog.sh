#!/usr/bin/env bash
# The settings dialog as a user meets it, under a private X server: it shows
# its Japanese texts, Return stores the boxes as they are, Escape stores
# nothing, a store that fails is reported in a message box and logged, and
# log lines never follow a link planted in the log folder.
set -u
source "$(dirname "$0")/lib.sh"
start_display 800 600
build=$BUILD
work=$WORK
# lib.sh gives a private runtime folder too: the running-saver lock lives there.
in_work_folder
value=$XDG_CONFIG_HOME/snowlark/registry/HKEY_USERS/.Default/ScreenSaver/Snowlark/setupdata.value
count_failures

# Starts "snowlark /c" and waits for its dialog; sets app, win, cx, cy
# (the dialog base units, from the window's size in dialog units).
open_dialog() {
  "$build/snowlark" /c &
  app=$!
  win=""
  for i in $(seq 100); do
    win=$(xdotool search --name "動作の設定" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { fail "no dialog"; return 1; }
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$win")"
  cx=$(((WIDTH * 4 + 100) / 200))
  cy=$(((HEIGHT * 8 + 79) / 159))
  xdotool windowfocus --sync "$win" 2>/dev/null
}

# Clicks the middle of the check box indicator of a control at dialog units.
click_box() {
  xdotool mousemove $((X + $1 * cx / 4 + 8)) $((Y + $2 * cy / 8 + 7)) click 1
  sleep 0.3
}

end_dialog() {
  for i in $(seq 50); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  if kill -0 $app 2>/dev/null; then
    fail "dialog still open after $1"
    kill -KILL $app
  fi
  wait $app
  code=$?
  [ $code = 0 ] || fail "exit code $code after $1"
}

# Counts pixels darker than the dialog's background in a rectangle given in
# dialog units: text drawn there shows up as dark pixels.
ink() {
  convert "$shot" -crop "$(($3 * cx / 4))x$(($4 * cy / 8))+$((X + $1 * cx / 4))+$((Y + $2 * cy / 8))" \
    -colorspace gray -threshold 50% -format "%[fx:int(w*h*(1-mean))]" info:
}

# 1. First run: the dialog shows its texts; clearing the characters box and
#    pressing Return stores 00 00 02 00 01 00.
fc-list | grep -q IPAPGothic || fail "the Japanese font is not installed"
open_dialog || exit 1
shot=$build/settings_dialog.png
import -window root "$shot"
for rect in "13 93 35 8" "47 19 68 8" "47 36 87 8" "28 56 121 8" "29 73 60 8" "31 115 56 10" "31 136 34 10"; do
  n=$(ink $rect)
  [ "$n" -gt 20 ] || fail "no text drawn at $rect ($n dark pixels)"
done
[ -d "$(dirname "$value")" ] || fail "the key was not created on opening"
[ -e "$value" ] && fail "a value was stored on opening"
click_box 14 115
xdotool key Return
end_dialog Return
[ "$(xxd -p "$value" 2>/dev/null)" = 03000000000002000100 ] || fail "stored $(xxd -p "$value" 2>/dev/null)"

# 2. Escape after a change stores nothing.
open_dialog || exit 1
click_box 14 136
xdotool key Escape
end_dialog Escape
[ "$(xxd -p "$value")" = 03000000000002000100 ] || fail "Escape changed the value to $(xxd -p "$value")"

# Dismisses the box that says the settings could not be stored; fails when
# there is none.
dismiss_store_error() {
  local box=""
  for i in $(seq 50); do
    box=$(xdotool search --name "設定値保存エラー" 2>/dev/null | head -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || { fail "no message box after $1"; return 1; }
  sleep 0.3
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key Return
}

# 3. A store that fails to take the value (here a folder where the value file
#    goes; a read-only folder too, where permissions bind): the user is told,
#    the line is logged, and the stored value stays.
mkdir ERRORLOG
mv "$value" "$work/saved.value"
mkdir "$value"
open_dialog || exit 1
click_box 14 115
xdotool key Return
dismiss_store_error "a store into a folder"
end_dialog "a store into a folder"
[ -d "$value" ] || fail "the folder at the value's name was replaced"
set=$(printf 'レジストリへ登録できません(SetRegData)\n' | iconv -f UTF-8 -t CP932 | xxd -p | tr -d '\n')
[ "$(xxd -p ERRORLOG/ELOG0000.LOG 2>/dev/null | tr -d '\n')" = "$set" ] || fail "no log line for the failed store"
rmdir "$value"
mv "$work/saved.value" "$value"
if [ "$(id -u)" != 0 ]; then
  chmod 500 "$(dirname "$value")"
  open_dialog || exit 1
  click_box 14 115
  xdotool key Return
  dismiss_store_error "a store into a read-only folder"
  end_dialog "a store into a read-only folder"
  chmod 700 "$(dirname "$value")"
  [ "$(xxd -p "$value")" = 03000000000002000100 ] || fail "a failed store changed the value to $(xxd -p "$value")"
fi
rm -f ERRORLOG/*

# 4. A store that cannot be opened: the dialog opens empty, and a link planted
#    under the first log name is not followed.
export XDG_CONFIG_HOME=$work/not-a-folder
touch "$XDG_CONFIG_HOME"
echo "keep me" >"$work/victim"
ln -s "$work/victim" ERRORLOG/ELOG0000.LOG
open_dialog || exit 1
xdotool key Return
dismiss_store_error "Return on an empty dialog"
end_dialog "Return on an empty dialog"
[ "$(cat "$work/victim")" = "keep me" ] || fail "the log wrote through a symbolic link"
[ -L ERRORLOG/ELOG0000.LOG ] || fail "the planted link was replaced"
[ -e ERRORLOG/ELOG0001.LOG ] && fail "a failed log open used up a number"

# 5. The same without the link: one file per message, Shift_JIS bytes and a
#    line feed.
rm ERRORLOG/ELOG0000.LOG
open_dialog || exit 1
xdotool key Return
dismiss_store_error "Return on an empty dialog"
end_dialog "Return on an empty dialog"
get=$(printf 'レジストリから情報を取得できません(GetRegData)\n' | iconv -f UTF-8 -t CP932 | xxd -p | tr -d '\n')
set2=$(printf 'レジストリへ登録できません(SetRegData)\n' | iconv -f UTF-8 -t CP932 | xxd -p | tr -d '\n')
[ "$(xxd -p ERRORLOG/ELOG0000.LOG | tr -d '\n')" = "$get" ] || fail "ELOG0000.LOG holds $(xxd -p ERRORLOG/ELOG0000.LOG)"
[ "$(xxd -p ERRORLOG/ELOG0001.LOG | tr -d '\n')" = "$set2" ] || fail "ELOG0001.LOG holds $(xxd -p ERRORLOG/ELOG0001.LOG)"

finish_counted "settings dialog"
