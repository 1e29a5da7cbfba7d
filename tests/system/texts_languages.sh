#!/usr/bin/env bash
# Every window in both languages, at 100 % and at 150 % text scale: the
# settings dialog (every control's text measured by the program in the font
# it uses, none wider than its control), the message box of /p with a window
# that is none, and the password change dialog. Each is looked at on a
# screenshot: text is drawn where it belongs.
set -u
source "$(dirname "$0")/lib.sh"
start_display 1024 768
in_work_folder
count_failures
shots=$BUILD/texts-screens
mkdir -p "$shots"
fc-list :lang=ja | grep -q . || fail "no Japanese font is installed"

# ink FILE WINDOW: the number of dark pixels inside a window on a screenshot;
# a drawn text shows up as dark pixels on the light background.
ink() {
  eval "$(xdotool getwindowgeometry --shell "$2")"
  convert "$1" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -colorspace gray -threshold 50% \
    -format "%[fx:int(w*h*(1-mean))]" info:
}

# shown NAME TITLE MIN COMMAND...: starts the program, waits for its window,
# keeps a screenshot and checks that it holds at least MIN dark pixels.
shown() {
  local name=$1 title=$2 min=$3
  shift 3
  "$@" 2>"$WORK/$name.err" &
  app=$!
  PIDS+=($app)
  win=$(wait_window "$title") || { fail "$name: no window \"$title\""; return 1; }
  sleep 1
  import -window root "$shots/$name.png"
  local n
  n=$(ink "$shots/$name.png" "$win")
  [ "$n" -gt "$min" ] || fail "$name: only $n dark pixels, no text drawn"
}

close() {
  kill $app 2>/dev/null
  wait $app 2>/dev/null
}

while IFS='|' read -r lang scale dialog box change; do
  export SNOWLARK_LANGUAGE=$lang GDK_DPI_SCALE=$scale
  tag=$lang-$scale
  SNOWLARK_DIALOG_FIT=1 shown dialog-$tag "$dialog" 400 "$BUILD/snowlark" /c && {
    fits=$(grep -c "dialog fit" "$WORK/dialog-$tag.err")
    [ "$fits" -ge 10 ] || fail "dialog-$tag: $fits controls measured"
    wide=$(awk '/dialog fit/ && $5 > $6 { printf "control %s: text %s px in %s px; ", $4, $5, $6 }' \
      "$WORK/dialog-$tag.err")
    [ -z "$wide" ] || fail "dialog-$tag: $wide"
    close
  }
  shown box-$tag "$box" 100 "$BUILD/snowlark" /p 12345 && close
  shown change-$tag "$change" 400 "$BUILD/snowlark" /a && close
done <<'CASES'
en|1|Snowlark settings|Snowlark: start-up error|Change password
ja|1|動作の設定|初期化エラー|パスワードの変更
en|1.5|Snowlark settings|Snowlark: start-up error|Change password
ja|1.5|動作の設定|初期化エラー|パスワードの変更
CASES

finish_counted "texts in both languages"
