#!/usr/bin/env bash
# A full-screen start shows the scene's first frame before SDL is loaded.
# Stopped right after that frame (SNOWLARK_STOP_AT_EARLY_FRAME), the process
# has no SDL mapped, and the screen holds exactly the recorder's first frame
# for the second the saver started in (black: the wipe starts from black),
# 1:1 at 640 x 480 and doubled between black bars at 1280 x 1024. Let go on,
# the saver's own window comes up over it and the scene runs; a stop signal
# there ends it by the signal.
source "$(dirname "$0")/lib.sh"

dir=$XDG_CONFIG_HOME/snowlark/registry/HKEY_USERS/.Default/ScreenSaver/Snowlark
mkdir -p "$dir"
# Characters shown, the pictures alternating, no music: the recorder's 1,2,0.
printf '\x03\x00\x00\x00\x01\x00\x02\x00\x00\x00' >"$dir/setupdata.value"

# same5 A B: the two pictures hold the same 5-bit colours in every pixel (the
# frames are 5 bits a channel; the recorder's file and the screen widen them
# to 8 bits in different ways).
same5() {
  convert "$1" -depth 8 "rgb:$WORK/a.rgb" && convert "$2" -depth 8 "rgb:$WORK/b.rgb" || return 2
  python3 - "$WORK/a.rgb" "$WORK/b.rgb" <<'EOF'
import sys
a, b = (open(name, "rb").read() for name in sys.argv[1:3])
sys.exit(0 if len(a) == len(b) and all((x >> 3) == (y >> 3) for x, y in zip(a, b)) else 1)
EOF
}

# early_frame_shown WIDTH HEIGHT: starts the saver on a display of that size
# and checks its early frame against the recorder's; leaves it stopped, its
# pid in $saver.
early_frame_shown() {
  local width=$1 height=$2 i state="" t0 t1 s match="" expected
  start_display "$width" "$height"
  t0=$(date +%s)
  SNOWLARK_STOP_AT_EARLY_FRAME=1 SNOWLARK_PRESENT_LOG=1 "$BUILD/snowlark" /s 2>"$WORK/saver.log" & saver=$!
  PIDS+=($saver)
  for i in $(seq 200); do
    read -r _ _ state _ </proc/$saver/stat 2>/dev/null || break
    [ "$state" = T ] && break
    sleep 0.05
  done
  t1=$(date +%s)
  [ "$state" = T ] || fail "$width x $height: the saver did not stop at its early frame: $(cat "$WORK/saver.log")"
  grep -q "first frame shown (early)" "$WORK/saver.log" || fail "$width x $height: no early frame: $(cat "$WORK/saver.log")"
  if grep -q libSDL2 /proc/$saver/maps; then fail "$width x $height: SDL was loaded before the first frame"; fi
  import -window root "$WORK/early.png"
  # The scene seeds its snow with the second it starts in.
  for s in $(seq $(( t0 - 1 )) "$t1"); do
    "$BUILD/snowlark-record" --seed "$s" --frames 1 --settings 1,2,0 --out "$WORK/rec$s" >/dev/null ||
      fail "the recorder failed for seed $s"
    expected=$WORK/rec$s/frame_00000.bmp
    if [ "$width" = 640 ]; then
      same5 "$WORK/early.png" "$expected" && match=$s
    else
      # 640 x 480 doubled is 1280 x 960: bars of 32 rows above and below.
      convert "$expected" -sample 200% "$WORK/expected2x.png"
      convert "$WORK/early.png" -crop 1280x960+0+32 +repage "$WORK/early-picture.png"
      same5 "$WORK/early-picture.png" "$WORK/expected2x.png" && match=$s
    fi
    [ -n "$match" ] && break
  done
  [ -n "$match" ] || fail "$width x $height: the early frame is no first frame of the scene started at $t0-$t1"
  if [ "$width" != 640 ]; then
    for bar in 1280x32+0+0 1280x32+0+992; do
      [ "$(convert "$WORK/early.png" -crop "$bar" +repage -format '%[fx:maxima]' info:)" = 0 ] ||
        fail "the bar $bar is not black"
    done
  fi
}

early_frame_shown 640 480
kill -CONT "$saver"
win=$(wait_window "Screen Saver") || fail "no saver window after the early frame: $(cat "$WORK/saver.log")"
grep -q libSDL2 /proc/$saver/maps || fail "the saver runs without SDL"
scene_lit_and_moving "after the early frame"
# Its own window showed a frame before the black window went.
grep -q "first frame shown (software)" "$WORK/saver.log" || fail "the saver's window showed no frame: $(cat "$WORK/saver.log")"
xdotool key a
exited_within 10 "$saver" || fail "the saver did not end on a key"
[ "$RC" -eq 0 ] || fail "the saver ended with $RC on a key"
kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=""

# A stop signal while stopped at the early frame ends it by that signal.
early_frame_shown 1280 1024
kill -TERM "$saver"
kill -CONT "$saver"
exited_within 10 "$saver" || fail "the saver did not end on SIGTERM at its early frame"
killed_by TERM || fail "the saver ended with $RC on SIGTERM at its early frame, not by the signal"
