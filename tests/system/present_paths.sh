#!/usr/bin/env bash
# The window-surface path shows exactly the pixels of the OpenGL path: a fixed
# picture 1:1 at 640 x 480, and at 1280 x 1024 the same picture rectangle,
# doubled pixel for pixel, between black bars. On a display without direct
# rendering the saver picks the window-surface path by itself.
source "$(dirname "$0")/lib.sh"

# show PATH NAME: the pattern through one path, screenshot to $WORK/NAME.png.
show() {
  coproc PATTERN { SNOWLARK_PRESENT=$1 exec "$BUILD/tests/present_pattern" "$WORK/expected.ppm"; }
  local pid=$PATTERN_PID
  PIDS+=($pid)
  local line=""
  read -r -t 20 line <&"${PATTERN[0]}" || true
  [ "$line" = "shown" ] || fail "the $1 path did not show the picture"
  import -window root "$WORK/$2.png"
  kill "$pid"; wait "$pid" 2>/dev/null
}

# same A B: the two pictures differ in no pixel.
same() {
  local differ
  differ=$(compare -metric AE "$1" "$2" null: 2>&1)
  [ "$differ" = "0" ] || fail "$(basename "$1") and $(basename "$2") differ in $differ pixels"
}

start_display 640 480
show gl gl640
show software soft640
same "$WORK/gl640.png" "$WORK/soft640.png"
# Both are the picture itself, not merely the same wrong picture.
same "$WORK/soft640.png" "$WORK/expected.ppm"
kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=""

start_display 1280 1024
show gl gl1280
show software soft1280
same "$WORK/gl1280.png" "$WORK/soft1280.png"
# 640 x 480 doubled is 1280 x 960: bars of 32 rows above and below.
convert "$WORK/expected.ppm" -sample 200% "$WORK/expected2x.png"
for path in gl1280 soft1280; do
  convert "$WORK/$path.png" -crop 1280x960+0+32 +repage "$WORK/$path-picture.png"
  same "$WORK/$path-picture.png" "$WORK/expected2x.png"
  for bar in 1280x32+0+0 1280x32+0+992; do
    max=$(convert "$WORK/$path.png" -crop "$bar" +repage -format '%[fx:maxima]' info:)
    [ "$max" = "0" ] || fail "$path: the bar $bar is not black"
  done
done

# The saver itself on this display, which offers no direct rendering.
SNOWLARK_PRESENT_LOG=1 "$BUILD/snowlark" /s 2>"$WORK/saver.log" & saver=$!; PIDS+=($saver)
for i in $(seq 100); do grep -q "first frame shown" "$WORK/saver.log" && break; sleep 0.1; done
grep -q "first frame shown (software)" "$WORK/saver.log" || fail "the saver did not present through the window surface: $(cat "$WORK/saver.log")"
echo "both present paths show the same pixels, 1:1 and doubled between bars"
