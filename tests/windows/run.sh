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

# Both languages at 96 and 144 dots per inch, on a prefix whose fonts are
# as Wine made them: every text of the dialog fits its control in the font
# the program chose (measured by the program), the dialog and the message
# box of /p with a window that is none draw their texts, and the dialog
# shows the chosen language.
languages() {
  local lang dpi title box win n wide status=0
  for dpi in 96 144; do
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f >>"$WINELOG" 2>&1
    for lang in en ja; do
      if [ $lang = en ]; then title="Snowlark settings"; box="Snowlark: start-up error"
      else title="動作の設定"; box="初期化エラー"; fi
      SNOWLARK_LANGUAGE=$lang SNOWLARK_DIALOG_FIT=1 wine "$SCR" /c >"$WORK/fit.txt" 2>&1 &
      SAVER=$!
      PIDS+=("$SAVER")
      win=$(await_window "$title") || { echo "$lang $dpi: no dialog"; return 1; }
      sleep 1
      import -window root "$SHOTS/dialog-$lang-$dpi.png"
      n=$(ink "$SHOTS/dialog-$lang-$dpi.png" "$win")
      [ "$n" -gt 400 ] || { echo "$lang $dpi: $n dark pixels in the dialog"; status=1; }
      xdotool windowfocus --sync "$win" key Escape
      exited_within 15 "$SAVER" || { echo "$lang $dpi: Escape did not close the dialog"; return 1; }
      [ "$(grep -c 'dialog fit' "$WORK/fit.txt")" -ge 10 ] || { echo "$lang $dpi: not measured"; status=1; }
      wide=$(tr -d '\r' <"$WORK/fit.txt" | awk '/dialog fit/ && $5 > $6 { printf "control %s: %s px in %s px; ", $4, $5, $6 }')
      [ -z "$wide" ] || { echo "$lang $dpi: $wide"; status=1; }

      SNOWLARK_LANGUAGE=$lang start_saver /p 12345
      win=$(await_window "$box") || { echo "$lang $dpi: no message box"; return 1; }
      sleep 1
      import -window root "$SHOTS/box-$lang-$dpi.png"
      n=$(ink "$SHOTS/box-$lang-$dpi.png" "$win")
      [ "$n" -gt 60 ] || { echo "$lang $dpi: $n dark pixels in the message box"; status=1; }
      wine "$PROBE" press 1 >/dev/null 2>&1
      exited_within 15 "$SAVER" || { echo "$lang $dpi: the message box did not end /p"; return 1; }
    done
  done
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >>"$WINELOG" 2>&1
  return $status
}

# ink FILE WINDOW: the dark pixels inside a window on a screenshot.
ink() {
  eval "$(xdotool getwindowgeometry --shell "$2")"
  convert "$1" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -colorspace gray -threshold 50% \
    -format "%[fx:int(w*h*(1-mean))]" info:
}

# ---------------------------------------------------------------------------

mkdir -p "$SHOTS"
rm -rf "$WINEPREFIX"
start_display 1280 720
wineboot -i >>"$WINELOG" 2>&1
# No font is replaced: the program finds a Japanese face the system has.
# One server for the whole run rather than one per program started.
wineserver -p

check system_dlls_only
check unit_tests
check saver_fullscreen
check settings_dialog
check preview
check password_change
check languages
echo "screenshots in $SHOTS"
[ "$FAILED" = 0 ] || { grep -v '^ALSA' "$WINELOG" | tail -n 30; exit 1; }
