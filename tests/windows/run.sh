#!/usr/bin/env bash
# Runs the Windows build under Wine on a private Xvfb display: the portable
# unit tests first, then the saver's modes driven from outside as a user and
# the system would drive them. One Wine prefix, made afresh below the build
# folder, serves the whole run.
# usage: run.sh WINDOWS_BUILD SOURCE [TEST...]   (only the tests named, in their order here)
. "$(dirname "$0")/../system/lib.sh" "$1" "$2"
ONLY=" ${*:3} "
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
  [ "$ONLY" = "  " ] || [[ "$ONLY" == *" $1 "* ]] || return 0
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

# pixels_differ FILE1 FILE2: the number of pixels that differ between two pictures.
pixels_differ() { compare -metric AE "$1" "$2" null: 2>&1 | awk '{ print $1 }'; }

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

# store_settings HEX: stores the settings' six bytes.
store_settings() {
  wine reg add 'HKEY_USERS\.Default\ScreenSaver\Snowlark' /v setupdata /t REG_BINARY /d "$1" /f >>"$WINELOG" 2>&1
}

# colours FILE GEOMETRY: the number of distinct colours in that part of a picture.
colours() { convert "$1" -crop "$2" +repage -format %k info:; }

# dialog_layout: the dialog on the screen is centred on it and no control is
# clipped; prints its width and height.
dialog_layout() {
  local layout x y w h
  layout=$(wine "$PROBE" layout 2>/dev/null | tr -d '\r')
  read -r x y w h < <(awk '$1 == "dialog" { print $2, $3, $4, $5 }' <<<"$layout")
  [ -n "$h" ] || { echo "no dialog layout: $layout"; return 1; }
  grep '^clipped' <<<"$layout" && return 1
  [ $(( x - (1280 - w) / 2 )) -ge -1 ] && [ $(( x - (1280 - w) / 2 )) -le 1 ] &&
    [ $(( y - (720 - h) / 2 )) -ge -1 ] && [ $(( y - (720 - h) / 2 )) -le 1 ] ||
    { echo "a $w x $h dialog at $x,$y is not centred on the screen"; return 1; }
  echo "$w $h"
}

# start_host WIDTH HEIGHT STOPFILE OUT: the probe's window at 20,20, which
# ends when STOPFILE appears; sets host (its pid) and handle (its window).
start_host() {
  wine "$PROBE" host "$1" "$2" "$3" >"$4" 2>>"$WINELOG" &
  host=$!
  PIDS+=("$host")
  local i
  handle=""
  for i in $(seq 60); do
    handle=$(head -n 1 "$4" 2>/dev/null | tr -d '\r')
    [ -n "$handle" ] && return 0
    sleep 0.5
  done
  return 1
}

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
# shows_scene SHOT: the saver's window covers the 16:9 screen with the frame
# scaled to 960 x 720 in the middle and black bars left and right. Brought
# back to 640 x 480, the middle is the first station picture with some snow
# and the two characters over it, and not the second picture. It fades in
# through the wipe first, at the pace the frames come.
shows_scene() {
  local id geometry
  id=$(await_window "Screen Saver") || { echo "no saver window"; return 1; }
  geometry=$(xdotool getwindowgeometry "$id" | awk '/Geometry/ { print $2 }')
  [ "$geometry" = 1280x720 ] || { echo "saver window is $geometry"; return 1; }
  local attempt first second shown=0
  for attempt in $(seq 15); do
    sleep 2
    import -window root "$1"
    convert "$1" -crop 960x720+160+0 +repage -resize '640x480!' "$WORK/scene.png"
    first=$(differs "$WORK/scene.png" "$SOURCE/resources/station1.bmp")
    second=$(differs "$WORK/scene.png" "$SOURCE/resources/station2.bmp")
    awk -v a="$first" -v b="$second" 'BEGIN { exit !(a < 0.12 && b > 0.2) }' && { shown=1; break; }
  done
  [ "$shown" = 1 ] || { echo "the scene differs from the pictures by $first and $second"; return 1; }
  local left right
  left=$(colours "$1" 160x720+0+0)
  right=$(colours "$1" 160x720+1120+0)
  [ "$left" = 1 ] && [ "$right" = 1 ] || { echo "bars hold $left and $right colours"; return 1; }
  [ "$(pixel "$1" 10 360)" = "0 0 0" ] || { echo "the bars are not black"; return 1; }
}

saver_fullscreen() {
  start_saver /s
  shows_scene "$SHOTS/saver.png" || return 1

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
  dialog_layout >"$WORK/dialog96" || { cat "$WORK/dialog96"; return 1; }
  [ "$state" = $'title 動作の設定\ncombo 2 of 3 駅１ 駅２ 自動切替\ncharacters 1\nmusic 1' ] ||
    { echo "dialog shows: $state"; return 1; }
  # With no window manager to hand it over, the dialog is given the focus.
  xdotool windowfocus --sync "$id" key Return
  exited_within 15 "$SAVER" || { echo "OK did not close the dialog"; return 1; }
  [ "$RC" = 0 ] || { echo "the dialog ended with $RC"; return 1; }
  [ "$(reg_value)" = 010002000100 ] || { echo "OK stored '$(reg_value)'"; return 1; }

  store_settings 000001000000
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
  local stop=$WORK/host-stop out=$WORK/host.out host handle
  start_host 320 240 "$stop" "$out" || { echo "no host window"; return 1; }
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
# box of /p with a window that is none draw their texts as letters that can
# be read back (empty boxes in place of glyphs read as nothing), and the
# dialog shows the chosen language.
languages() {
  local lang dpi title box ocr words message win n status=0
  for dpi in 96 144; do
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f >>"$WINELOG" 2>&1
    for lang in en ja; do
      if [ $lang = en ]; then
        title="Snowlark settings"; box="Snowlark: start-up error"; ocr=eng
        words=(Background Showthecharacters Playmusic Cancel); message=(Cannotcreatethewindow)
      else
        title="動作の設定"; box="初期化エラー"; ocr=jpn
        words=(スクリーンセーバー キャラクター 設定は次の起動); message=(ウィンドウ 作成)
      fi
      SNOWLARK_LANGUAGE=$lang dialog_drawn "$lang $dpi" "$title" "$ocr" "${words[@]}" || status=1

      SNOWLARK_LANGUAGE=$lang start_saver /p 12345
      win=$(await_window "$box") || { echo "$lang $dpi: no message box"; return 1; }
      sleep 1
      import -window root "$SHOTS/box-$lang-$dpi.png"
      n=$(ink "$SHOTS/box-$lang-$dpi.png" "$win")
      [ "$n" -gt 60 ] || { echo "$lang $dpi: $n dark pixels in the message box"; status=1; }
      reads "$SHOTS/box-$lang-$dpi.png" "$win" "$ocr" "${message[@]}" || { echo "$lang $dpi: in the message box"; status=1; }
      wine "$PROBE" press 1 >/dev/null 2>&1
      exited_within 15 "$SAVER" || { echo "$lang $dpi: the message box did not end /p"; return 1; }
    done
  done
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >>"$WINELOG" 2>&1
  return $status
}

# dialog_drawn LABEL TITLE OCR WORD...: starts the settings dialog and finds
# it by its TITLE; it draws its texts (dark pixels, and every WORD read back
# in the OCR language), every text fits its control, Escape closes it.
dialog_drawn() {
  local label=$1 title=$2 ocr=$3 shot win n wide status=0
  shift 3
  shot=$SHOTS/dialog-${label// /-}.png
  SNOWLARK_DIALOG_FIT=1 wine "$SCR" /c >"$WORK/fit.txt" 2>&1 &
  SAVER=$!
  PIDS+=("$SAVER")
  win=$(await_window "$title") || { echo "$label: no dialog titled $title"; return 1; }
  sleep 1
  import -window root "$shot"
  n=$(ink "$shot" "$win")
  [ "$n" -gt 400 ] || { echo "$label: $n dark pixels in the dialog"; status=1; }
  reads "$shot" "$win" "$ocr" "$@" || { echo "$label: in the dialog"; status=1; }
  xdotool windowfocus --sync "$win" key Escape
  exited_within 15 "$SAVER" || { echo "$label: Escape did not close the dialog"; return 1; }
  [ "$(grep -c 'dialog fit' "$WORK/fit.txt")" -ge 10 ] || { echo "$label: not measured"; status=1; }
  wide=$(tr -d '\r' <"$WORK/fit.txt" | awk '/dialog fit/ && $5 > $6 { printf "control %s: %s px in %s px; ", $4, $5, $6 }')
  [ -z "$wide" ] || { echo "$label: $wide"; status=1; }
  return $status
}

# A Windows without any Japanese face: a prefix of its own, made and run
# with a fontconfig that sees only Wine's own faces and the host's Latin ones. With a Japanese user interface language and
# no language asked for, the dialog comes up in English, readable and
# unclipped; in the usual prefix the same language brings it up in Japanese.
no_japanese_face() {
  local conf=$WORK/no-fonts.conf status=0
  printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
    /usr/share/wine/fonts /usr/share/fonts/truetype/dejavu "$WORK/fc-cache" >"$conf"
  # The Japanese messages' locale, made for this run where the host has none.
  mkdir -p "$WORK/locale"
  localedef -i ja_JP -f UTF-8 "$WORK/locale/ja_JP.UTF-8" || { echo "no Japanese locale made"; return 1; }
  export LOCPATH=$WORK/locale
  export LC_MESSAGES=ja_JP.UTF-8 2>/dev/null  # bash itself need not know it
  unset SNOWLARK_LANGUAGE
  dialog_drawn "with Japanese faces" "動作の設定" jpn キャラクター || return 1
  export WINEPREFIX=$WORK/prefix-without-fonts FONTCONFIG_FILE=$conf
  wineboot -i >>"$WINELOG" 2>&1
  dialog_drawn "without Japanese faces" "Snowlark settings" eng Background Showthecharacters || status=1
  wineserver -k
  return $status
}

# reads FILE WINDOW OCR WORD...: every WORD is read by OCR (language OCR,
# spaces dropped) in that window's part of a screenshot.
reads() {
  local text word missing=
  eval "$(xdotool getwindowgeometry --shell "$2")"
  text=$(convert "$1" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -colorspace gray -resize 300% png:- |
    tesseract - - -l "$3" --psm 11 2>/dev/null | tr -d ' \n')
  for word in "${@:4}"; do
    [[ "$text" == *"$word"* ]] || missing+=" $word"
  done
  [ -z "$missing" ] || { echo "not read:$missing (read: $text)"; return 1; }
}

# ink FILE WINDOW: the dark pixels inside a window on a screenshot.
ink() {
  eval "$(xdotool getwindowgeometry --shell "$2")"
  convert "$1" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -colorspace gray -threshold 50% \
    -format "%[fx:int(w*h*(1-mean))]" info:
}

# The manifest read out of the program's resources asks for per-monitor DPI
# awareness (v2, with the older flag), the version 6 common controls, today's
# Windows and no elevation.
manifest() {
  local text
  text=$(python3 "$SOURCE/tests/windows/pe_resource.py" "$SCR" 24 1) || { echo "no manifest resource"; return 1; }
  local want
  for want in '>PerMonitorV2, PerMonitor</dpiAwareness>' '>true/pm</dpiAware>' \
      'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
      'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' 'level="asInvoker"'; do
    grep -qF "$want" <<<"$text" || { echo "the manifest lacks $want"; return 1; }
  done
}

# desktop_values: the current user's screen saver values, one a line.
desktop_values() {
  wine reg query 'HKCU\Control Panel\Desktop' 2>/dev/null | tr -d '\r' |
    awk '$1 == "SCRNSAVE.EXE" || $1 == "ScreenSaveActive" { print $1, $3 }' | sort
}
# prefix_files: every file of the prefix's drive but the temporary folders.
prefix_files() {
  (cd "$WINEPREFIX/drive_c" && find . -path '*/Temp' -prune -o -path ./windows/temp -prune -o -print | sort)
}
# uninstall_key: the setup program's entry in Apps & features, or nothing.
uninstall_key() {
  local key
  key=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Snowlark' 2>/dev/null) &&
    tr -d '\r' <<<"$key"
}

# The zip holds the saver, the read-me in both languages and the licence. The
# setup program run with /S puts the saver in the system folder, makes it the
# user's saver and registers its uninstaller; the uninstaller run with /S
# puts back the saver chosen before, keeps the user's settings and leaves the
# prefix's files and keys as they were.
release_files() {
  local files
  files=$(bash "$SOURCE/packaging/windows/release_files.sh" "$SCR" "$WORK" 9.99) || return 1
  local zip=$WORK/snowlark-9.99-windows-x64.zip setup=$WORK/snowlark-9.99-setup.exe
  [ "$files" = "$setup"$'\n'"$zip" ] || { echo "made $files"; return 1; }
  [ "$(unzip -Z1 "$zip" | sort | tr '\n' ' ')" = "LICENSE.txt README.txt snowlark.scr " ] ||
    { echo "the zip holds $(unzip -Z1 "$zip")"; return 1; }
  unzip -p "$zip" snowlark.scr | cmp -s - "$SCR" || { echo "the zip's saver differs"; return 1; }
  unzip -p "$zip" LICENSE.txt | cmp -s - "$SOURCE/LICENSE" || { echo "the zip's licence differs"; return 1; }
  unzip -p "$zip" README.txt | grep -q 'System32' && unzip -p "$zip" README.txt | grep -q 'インストール' ||
    { echo "the read-me is not in both languages"; return 1; }
  [ "$(python3 "$SOURCE/tests/windows/pe_resource.py" "$setup" 24 1 | grep -o 'level="[A-Za-z]*"')" = \
    'level="requireAdministrator"' ] || { echo "the setup program does not ask for administrator rights"; return 1; }

  # Another saver was chosen and switched off before.
  wine reg add 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /d 'C:\windows\system32\other.scr' /f >>"$WINELOG" 2>&1
  wine reg add 'HKCU\Control Panel\Desktop' /v ScreenSaveActive /d 0 /f >>"$WINELOG" 2>&1
  local desktop settings files
  desktop=$(desktop_values)
  settings=$(reg_value)
  files=$(prefix_files)
  [ -n "$settings" ] || { echo "no settings stored before"; return 1; }
  [ -z "$(uninstall_key)" ] || { echo "an uninstaller is registered before"; return 1; }

  wine "$setup" /S >>"$WINELOG" 2>&1 || { echo "the setup program failed"; return 1; }
  local system=$WINEPREFIX/drive_c/windows/system32
  cmp -s "$system/snowlark.scr" "$SCR" || { echo "no saver in the system folder"; return 1; }
  [ "$(desktop_values)" = $'SCRNSAVE.EXE C:\\windows\\system32\\snowlark.scr\nScreenSaveActive 1' ] ||
    { echo "the saver values are: $(desktop_values)"; return 1; }
  local key
  key=$(uninstall_key | tr -s ' \t' ' ')
  local value
  for value in 'DisplayName REG_SZ Snowlark' 'DisplayVersion REG_SZ 9.99' 'Publisher REG_SZ The Snowlark developers' \
      'DisplayIcon REG_SZ C:\windows\system32\snowlark.scr,0' \
      'UninstallString REG_SZ "C:\Program Files\Snowlark\uninstall.exe"'; do
    grep -qxF " $value" <<<"$key" || { echo "the uninstall key lacks $value: $key"; return 1; }
  done
  local size
  size=$(awk '$1 == "EstimatedSize" { print $3 }' <<<"$key")
  [ $(( ${size:-0} )) -gt 500 ] || { echo "estimated size $size KiB"; return 1; }
  local uninstaller="$WINEPREFIX/drive_c/Program Files/Snowlark/uninstall.exe"
  [ -f "$uninstaller" ] || { echo "no uninstaller"; return 1; }

  # The uninstaller runs on from a copy of itself; it is done when its folder is gone.
  wine "$uninstaller" /S >>"$WINELOG" 2>&1
  local i
  for i in $(seq 60); do
    [ -e "$(dirname "$uninstaller")" ] || [ -n "$(uninstall_key)" ] || break
    sleep 0.5
  done
  sleep 1
  [ "$(desktop_values)" = "$desktop" ] || { echo "the saver values are $(desktop_values), not $desktop"; return 1; }
  [ "$(reg_value)" = "$settings" ] || { echo "the settings went"; return 1; }
  [ -z "$(uninstall_key)" ] || { echo "the uninstaller is still registered"; return 1; }
  diff <(echo "$files") <(prefix_files) || { echo "the prefix's files differ"; return 1; }
}

# Pointer moves only over the black bar end the saver, as moves over the
# picture do. A saver that cannot open its MIDI device runs silent and says so
# in the error log.
pointer_over_bar() {
  mkdir -p "$WORK/logs/ERRORLOG"
  cd "$WORK/logs"
  store_settings 010002000100  # the music on
  xdotool mousemove 40 300
  start_saver /s
  await_window "Screen Saver" >/dev/null || { echo "no saver window"; return 1; }
  sleep 4   # past the first ten frames
  kill -0 "$SAVER" || { echo "the saver ended at once"; return 1; }
  local d
  for d in 10 20 30 40 50 60 70 80 90; do xdotool mousemove $(( 40 + d )) $(( 300 + d )); sleep 0.1; done
  exited_within 10 "$SAVER" || { echo "moves over the bar did not end the saver"; return 1; }
  [ "$RC" = 0 ] || { echo "the saver ended with $RC"; return 1; }
  grep -q '^midiOutOpen False([0-9]*)$' ERRORLOG/*.LOG ||
    { echo "no MIDI line in the error log: $(cat ERRORLOG/* 2>/dev/null)"; return 1; }
}

# Two monitors, the primary one right of the other, and a window manager,
# which Wine hands the saver's windows to and which makes a full-screen
# window full screen on one monitor of its own choosing: the scene fills the
# primary monitor and the other is black, not the desktop's colour. A move
# straight down over the other monitor leaves the saver running and a
# diagonal one ends it, as over the picture.
two_monitors_wm() {
  [ "$(id -u)" = 0 ] || { echo "skipped: Xorg with the dummy driver needs root"; return 0; }
  # The prefix's programs start afresh on the other display, and again on
  # the usual one afterwards.
  wineserver -k; wineserver -w
  WM_PID=
  trap 'wineserver -k; wineserver -w; kill $WM_PID $XVFB_PID 2>/dev/null; wineserver -p' EXIT
  start_xorg_dummy
  xrandr --fb 1600x600 --output DUMMY1 --mode small --pos 0x0 --output DUMMY0 --mode small --pos 800x0 --primary
  xrandr >/dev/null
  xsetroot -solid '#3060a0'
  openbox >>"$WINELOG" 2>&1 &
  WM_PID=$!
  store_settings 010002000100  # the first picture first
  xdotool mousemove 300 200   # the pointer on the other monitor
  start_saver /s
  await_window "Screen Saver" >/dev/null || { echo "no saver window"; return 1; }
  local shot=$SHOTS/two_monitors_wm.png first=
  for _ in $(seq 15); do
    sleep 2
    import -window root "$shot"
    convert "$shot" -crop 800x600+800+0 +repage -resize '640x480!' "$WORK/scene.png"
    first=$(differs "$WORK/scene.png" "$SOURCE/resources/station1.bmp")
    awk -v a="$first" 'BEGIN { exit !(a < 0.12) }' && break
  done
  awk -v a="$first" 'BEGIN { exit !(a < 0.12) }' ||
    { echo "the primary monitor differs from the scene by $first: $(xwininfo -root -tree | grep -F '("snowlark.scr"')"; return 1; }
  [ "$(colours "$shot" 800x600+0+0)" = 1 ] && [ "$(pixel "$shot" 400 300)" = "0 0 0" ] ||
    { echo "the other monitor is not black"; return 1; }
  local d
  for d in 10 20 30 40 50 60 70 80 90; do xdotool mousemove 300 $(( 200 + d )); sleep 0.1; done
  sleep 1
  kill -0 "$SAVER" || { echo "a move straight down ended the saver"; return 1; }
  for d in 10 20 30 40 50 60 70 80 90; do xdotool mousemove $(( 300 + d )) $(( 290 + d )); sleep 0.1; done
  exited_within 10 "$SAVER" || { echo "moves over the other monitor did not end the saver"; return 1; }
  [ "$RC" = 0 ] || { echo "the saver ended with $RC"; return 1; }
}

# At 144 dots per inch (150 %) the saver still covers every pixel of the
# screen, and the settings dialog grows with the scaling, unclipped and
# centred.
scaled_144() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >>"$WINELOG" 2>&1
  store_settings 010002000100  # the first picture first
  start_saver /s
  shows_scene "$SHOTS/saver_144.png" || return 1
  xdotool mousemove 640 360 key space
  exited_within 15 "$SAVER" || { echo "a key did not end the saver"; return 1; }

  start_saver /c
  await_window "動作の設定" >/dev/null || { echo "no dialog"; return 1; }
  sleep 1
  import -window root "$SHOTS/dialog_144.png"
  local w96 h96 size
  read -r w96 h96 <"$WORK/dialog96"
  size=$(dialog_layout) || { echo "$size"; return 1; }
  read -r w h <<<"$size"
  # Grown by half again, as the text in it.
  [ $(( w * 100 / w96 )) -ge 135 ] && [ $(( h * 100 / h96 )) -ge 135 ] ||
    { echo "the dialog is $w x $h at 144 and $w96 x $h96 at 96"; return 1; }
  wine "$PROBE" press 2 >/dev/null 2>&1
  exited_within 15 "$SAVER" || { echo "Cancel did not close the dialog"; return 1; }
}

# /p without a window id, with 0 and with a word: a bad argument. The message
# box says so, nothing else is drawn (the screen outside the box and after it
# is as before) and the exit code is 1. No preview is left behind, so a
# following /s runs.
bad_preview_ids() {
  local args shot=$WORK/bad-before.png box geometry
  xdotool mousemove 0 0
  import -window root "$shot"
  for args in "/p" "/p 0" "/p notanumber"; do
    # shellcheck disable=SC2086
    start_saver $args
    box=$(await_window "初期化エラー") || { echo "$args: no message box"; return 1; }
    sleep 3
    import -window root "$WORK/bad-box.png"
    eval "$(xdotool getwindowgeometry --shell "$box")"
    geometry="${WIDTH}x${HEIGHT}+${X}+${Y}"
    # The box's own area painted black in both pictures, the rest compared.
    convert "$shot" -fill black -draw "rectangle $X,$Y $((X + WIDTH)),$((Y + HEIGHT))" "$WORK/bad-1.png"
    convert "$WORK/bad-box.png" -fill black -draw "rectangle $X,$Y $((X + WIDTH)),$((Y + HEIGHT))" "$WORK/bad-2.png"
    [ "$(pixels_differ "$WORK/bad-1.png" "$WORK/bad-2.png")" = 0 ] ||
      { echo "$args: drawn outside the box at $geometry"; return 1; }
    wine "$PROBE" press 1 >/dev/null 2>&1
    exited_within 15 "$SAVER" || { echo "$args: the message box did not end it"; return 1; }
    [ "$RC" = 1 ] || { echo "$args: ended with $RC"; return 1; }
    sleep 1
    import -window root "$WORK/bad-after.png"
    [ "$(pixels_differ "$shot" "$WORK/bad-after.png")" = 0 ] ||
      { cp "$WORK/bad-after.png" "$SHOTS/bad_preview.png"; echo "$args: the screen changed"; return 1; }
  done
  start_saver /s
  await_window "Screen Saver" >/dev/null || { echo "no saver after the bad previews"; return 1; }
  sleep 2
  kill -0 "$SAVER" || { echo "the saver after the bad previews ended at once"; return 1; }
  xdotool mousemove 640 360 key space
  exited_within 15 "$SAVER" || { echo "a key did not end the saver"; return 1; }
}

# /c:HWND opens the dialog owned by that window and centred on it (the owner
# is off the screen's centre, so centring on the screen would not pass).
dialog_owned() {
  local stop=$WORK/owner-stop out=$WORK/owner.out host handle
  start_host 600 400 "$stop" "$out" || { echo "no owner window"; return 1; }
  start_saver "/c:$handle"
  await_window "動作の設定" >/dev/null || { echo "no dialog"; return 1; }
  sleep 1
  import -window root "$SHOTS/dialog_owned.png"
  local layout x y w h owner
  layout=$(wine "$PROBE" layout 2>/dev/null | tr -d '\r')
  read -r x y w h < <(awk '$1 == "dialog" { print $2, $3, $4, $5 }' <<<"$layout")
  owner=$(awk '$1 == "owner" { print $2 }' <<<"$layout")
  [ "$owner" = "$handle" ] || { echo "the dialog's owner is $owner, not $handle"; return 1; }
  # The owner covers 20,20 to 620,420.
  [ $(( x - (20 + (600 - w) / 2) )) -ge -1 ] && [ $(( x - (20 + (600 - w) / 2) )) -le 1 ] &&
    [ $(( y - (20 + (400 - h) / 2) )) -ge -1 ] && [ $(( y - (20 + (400 - h) / 2) )) -le 1 ] ||
    { echo "a $w x $h dialog at $x,$y is not centred on its owner"; return 1; }
  wine "$PROBE" press 2 >/dev/null 2>&1
  exited_within 15 "$SAVER" || { echo "Cancel did not close the dialog"; return 1; }
  touch "$stop"
  exited_within 30 "$host" || { echo "the owner did not end"; return 1; }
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
check no_japanese_face
check manifest
check release_files
check pointer_over_bar
check two_monitors_wm
check scaled_144
check bad_preview_ids
check dialog_owned
echo "screenshots in $SHOTS"
[ "$FAILED" = 0 ] || { grep -v '^ALSA' "$WINELOG" | tail -n 30; exit 1; }
