#!/usr/bin/env bash
# Runs the Windows build under Wine on a private Xvfb display: the portable
# unit tests first, then the saver's modes driven from outside as a user and
# the system would drive them. One Wine prefix, made afresh below the build
# folder, serves the whole run.
# usage: run.sh WINDOWS_BUILD SOURCE
. "$(dirname "$0")/../system/lib.sh" "$1" "$2"
set -o pipefail

SCR=$BUILD/snowlark.scr
PROBE=$BUILD/tests/windows/win_probe.exe
SHOTS=$BUILD/wine-screens
export WINEPREFIX=$BUILD/wine-prefix WINEARCH=win64 WINEDEBUG=-all
# No prompts to install the .NET and HTML engines, no desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
WINELOG=$WORK/wine.log
FAILED=0

wine_cleanup() {
  WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null
  cleanup
}
trap wine_cleanup EXIT

# check NAME: runs the test function NAME and reports it. A failed test may
# leave a saver running, which would end every later start at once: the
# prefix's programs are ended after it.
check() {
  if ( "$1" ); then
    echo "ok: $1"
  else
    echo "FAIL: $1"
    FAILED=1
    wineserver -k 2>/dev/null
    wineserver -w
    wineserver -p
  fi
}

# await_window NAME: like wait_window, with time for Wine to start a program
# on a loaded machine.
await_window() {
  local i id
  for i in $(seq 60); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}

# differs FILE1 FILE2: the normalised root mean square difference of two pictures.
differs() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -E 's/.*\((.*)\)/\1/'; }

# start_saver ARGS...: starts the saver in the background; its pid is in SAVER.
start_saver() {
  wine "$SCR" "$@" >>"$WINELOG" 2>&1 &
  SAVER=$!
  PIDS+=("$SAVER")
}

# reg_value: the stored settings as hex digits, or nothing.
reg_value() {
  wine reg query 'HKEY_USERS\.Default\ScreenSaver\Snowlark' /v setupdata 2>/dev/null | tr -d '\r' |
    awk '$1 == "setupdata" && $2 == "REG_BINARY" { print $3 }'
}

# colours FILE GEOMETRY: the number of distinct colours in that part of a picture.
colours() { convert "$1" -crop "$2" +repage -format %k info:; }

# ---------------------------------------------------------------------------

unit_tests() {
  local program status=0
  for program in "$BUILD"/tests/windows/*_tests.exe; do
    if ! (cd "$BUILD" && wine "$program" --gtest_brief=1 >"$WORK/unit.log" 2>&1); then
      grep -v '^ALSA' "$WORK/unit.log" | tail -n 40
      echo "$(basename "$program") failed under Wine"
      status=1
    fi
  done
  return $status
}

# The saver carries its runtime: it imports the system's own DLLs only.
system_dlls_only() {
  local dlls other
  dlls=$(x86_64-w64-mingw32-objdump -p "$SCR" | awk '/DLL Name:/ { print toupper($3) }' | sort -u)
  [ -n "$dlls" ] || { echo "no imports read"; return 1; }
  other=$(grep -vxE 'ADVAPI32.DLL|COMCTL32.DLL|GDI32.DLL|KERNEL32.DLL|MSVCRT.DLL|USER32.DLL|WINMM.DLL' <<<"$dlls")
  [ -z "$other" ] || { echo "imports $other"; return 1; }
}

# The saver covers the 16:9 screen: the frame scaled to 960 x 720 in the
# middle, black bars left and right. A second start ends at once; a key ends
# the first with exit code 0.
saver_fullscreen() {
  start_saver /s
  local id
  id=$(await_window "Screen Saver") || { echo "no saver window"; return 1; }
  local geometry
  geometry=$(xdotool getwindowgeometry "$id" | awk '/Geometry/ { print $2 }')
  [ "$geometry" = 1280x720 ] || { echo "saver window is $geometry"; return 1; }
  # Brought back to 640 x 480, the middle is the first station picture with
  # some snow and the two characters over it, and not the second picture. It
  # fades in through the wipe first, at the pace the frames come.
  local attempt first second shown=0
  for attempt in $(seq 15); do
    sleep 2
    import -window root "$SHOTS/saver.png"
    convert "$SHOTS/saver.png" -crop 960x720+160+0 +repage -resize '640x480!' "$WORK/scene.png"
    first=$(differs "$WORK/scene.png" "$SOURCE/resources/station1.bmp")
    second=$(differs "$WORK/scene.png" "$SOURCE/resources/station2.bmp")
    awk -v a="$first" -v b="$second" 'BEGIN { exit !(a < 0.12 && b > 0.2) }' && { shown=1; break; }
  done
  [ "$shown" = 1 ] || { echo "the scene differs from the pictures by $first and $second"; return 1; }
  local left right
  left=$(colours "$SHOTS/saver.png" 160x720+0+0)
  right=$(colours "$SHOTS/saver.png" 160x720+1120+0)
  [ "$left" = 1 ] && [ "$right" = 1 ] || { echo "bars hold $left and $right colours"; return 1; }
  [ "$(pixel "$SHOTS/saver.png" 10 360)" = "0 0 0" ] || { echo "the bars are not black"; return 1; }

  wine "$SCR" /s >>"$WINELOG" 2>&1 &
  local second=$!
  PIDS+=("$second")
  exited_within 30 "$second" || { echo "a second saver did not end"; return 1; }
  [ "$RC" = 0 ] || { echo "a second saver ended with $RC"; return 1; }
  [ "$(xdotool search --name '^Screen Saver$' | wc -l)" = 1 ] || { echo "two saver windows"; return 1; }
  kill -0 "$SAVER" || { echo "the first saver ended"; return 1; }

  xdotool mousemove 640 360 key space
  exited_within 15 "$SAVER" || { echo "a key did not end the saver"; return 1; }
  [ "$RC" = 0 ] || { echo "the saver ended with $RC"; return 1; }
}

# The dialog shows what is stored (the defaults when nothing is); OK stores
# the shown values, Escape stores nothing.
settings_dialog() {
  [ -z "$(reg_value)" ] || { echo "settings stored before the first run"; return 1; }
  start_saver /c
  local id
  id=$(await_window "動作の設定") || { echo "no dialog"; return 1; }
  local state
  state=$(wine "$PROBE" dialog 2>/dev/null | tr -d '\r')
  import -window root "$SHOTS/dialog.png"
  [ "$state" = $'title 動作の設定\ncombo 2 of 3 駅１ 駅２ 自動切替\ncharacters 1\nmusic 1' ] ||
    { echo "dialog shows: $state"; return 1; }
  # With no window manager to hand it over, the dialog is given the focus.
  xdotool windowfocus --sync "$id" key Return
  exited_within 15 "$SAVER" || { echo "OK did not close the dialog"; return 1; }
  [ "$RC" = 0 ] || { echo "the dialog ended with $RC"; return 1; }
  [ "$(reg_value)" = 010002000100 ] || { echo "OK stored '$(reg_value)'"; return 1; }

  wine reg add 'HKEY_USERS\.Default\ScreenSaver\Snowlark' /v setupdata /t REG_BINARY /d 000001000000 /f \
    >>"$WINELOG" 2>&1
  start_saver /c
  id=$(await_window "動作の設定") || { echo "no dialog the second time"; return 1; }
  state=$(wine "$PROBE" dialog 2>/dev/null | tr -d '\r')
  [ "$state" = $'title 動作の設定\ncombo 1 of 3 駅１ 駅２ 自動切替\ncharacters 0\nmusic 0' ] ||
    { echo "dialog shows: $state"; return 1; }
  xdotool windowfocus --sync "$id" key Escape
  exited_within 15 "$SAVER" || { echo "Escape did not close the dialog"; return 1; }
  [ "$(reg_value)" = 000001000000 ] || { echo "Escape stored '$(reg_value)'"; return 1; }
}

# The preview is a child of the host's window, of the host's size, and ends
# when the host goes. (Wine shows nothing that a process draws into a child
# of another process's window, so the picture itself is not looked for here;
# the screenshot is kept.)
preview() {
  local stop=$WORK/host-stop out=$WORK/host.out
  wine "$PROBE" host 320 240 "$stop" >"$out" 2>>"$WINELOG" &
  local host=$!
  PIDS+=("$host")
  local i handle=""
  for i in $(seq 60); do
    handle=$(head -n 1 "$out" 2>/dev/null | tr -d '\r')
    [ -n "$handle" ] && break
    sleep 0.5
  done
  [ -n "$handle" ] || { echo "no host window"; return 1; }
  start_saver /p "$handle"
  sleep 8
  import -window root "$SHOTS/preview.png"
  kill -0 "$SAVER" || { echo "the preview ended by itself"; return 1; }
  touch "$stop"
  exited_within 30 "$host" || { echo "the host did not end"; return 1; }
  grep -qx "child saver.gwp 320x240" <(tr -d '\r' <"$out") || { echo "host children: $(cat "$out")"; return 1; }
  exited_within 30 "$SAVER" || { echo "the preview outlived its host"; return 1; }
  [ "$RC" = 0 ] || { echo "the preview ended with $RC"; return 1; }
}

# Without the password change library the change tells so and ends; with
# Wine's own library, which has no such function, it ends without a word.
password_change() {
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mpr=" start_saver /a
  await_window saver >/dev/null || { echo "no message"; return 1; }
  local texts
  texts=$(wine "$PROBE" texts 2>/dev/null | tr -d '\r')
  import -window root "$SHOTS/password_change.png"
  grep -qx "title saver" <<<"$texts" && grep -qx "MPR.DLLが見つかりません" <<<"$texts" ||
    { echo "the message says: $texts"; return 1; }
  wine "$PROBE" press 1 >/dev/null 2>&1
  exited_within 15 "$SAVER" || { echo "the message did not end the change"; return 1; }
  [ "$RC" = 0 ] || { echo "the change ended with $RC"; return 1; }
}

# ---------------------------------------------------------------------------

mkdir -p "$SHOTS"
rm -rf "$WINEPREFIX"
start_display 1280 720
wineboot -i >>"$WINELOG" 2>&1
# The dialog's Japanese face is not in a fresh prefix: draw it with the
# system's IPA Gothic, so that the screenshots can be read.
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"%s"="IPAPGothic"\r\n' \
  'ＭＳ Ｐゴシック' | iconv -f UTF-8 -t UTF-16 >"$WORK/fonts.reg"
wine regedit /S "$WORK/fonts.reg" >>"$WINELOG" 2>&1
wineserver -w
# One server for the whole run rather than one per program started.
wineserver -p

check system_dlls_only
check unit_tests
check saver_fullscreen
check settings_dialog
check preview
check password_change
echo "screenshots in $SHOTS"
[ "$FAILED" = 0 ] || { grep -v '^ALSA' "$WINELOG" | tail -n 30; exit 1; }
