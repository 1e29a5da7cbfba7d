#!/usr/bin/env bash
# The full-screen saver on a real X server with two monitors (Xorg with the
# dummy driver; Xvfb shows SDL only one): the scene on the primary monitor,
# black on the other, pointer moves on the other or over a bar end it; and the saver
# follows the display when monitors and the screen's size change under it.
source "$(dirname "$0")/lib.sh"
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: Xorg with the dummy driver needs root"
  exit 0
fi

start_xorg_dummy
# A plain query afterwards: until the outputs are polled once, the server's
# current configuration lists the dummy outputs as they were at its start.
two_monitors() {
  xrandr --fb 1600x600 --output DUMMY0 --mode small --pos 0x0 --primary --output DUMMY1 --mode small --pos 800x0
  xrandr >/dev/null
}
one_monitor() {  # MODE [SIZE]
  xrandr --output DUMMY1 --off --output DUMMY0 --mode "$1" --pos 0x0 --primary --fb "${2:-$1}"
  xrandr >/dev/null
}

# saver_windows: "x y w h" of each saver window, one a line, sorted.
saver_windows() {
  xwininfo -root -children | grep '"Screen Saver"' | sed -E 's/.* ([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+) .*/\3 \4 \1 \2/' | sort -n
}
lit() { convert "$WORK/shot.png" -crop "$1" -colorspace gray -format '%[fx:mean>0.05]' info:; }
# The scene fades in once set up, which takes a while on a busy machine.
wait_scene() {
  local i
  for i in $(seq 30); do
    import -window root "$WORK/shot.png"
    [ "$(lit 760x560+20+20)" = 1 ] && return 0
    sleep 0.5
  done
  return 1
}

two_monitors
xdotool mousemove 1200 300   # the pointer on the second monitor: the scene still goes to the primary
"$BUILD/snowlark" /s & saver=$!; PIDS+=($saver)
wait_window "Screen Saver" >/dev/null || fail "no saver window appeared"
wait_scene || fail "no scene on the primary monitor"
sleep 1
[ "$(saver_windows | tr "\n" ",")" = "0 0 800 600,800 0 800 600," ] || fail "saver windows: $(saver_windows | tr "\n" ",")"
import -window root "$WORK/shot.png"
cp "$WORK/shot.png" "$BUILD/two_monitors.png"
[ "$(lit 760x560+20+20)" = 1 ] || fail "no scene on the primary monitor"
[ "$(lit 800x600+800+0)" = 0 ] || fail "the second monitor is not black"
xdotool mousemove 1300 400
sleep 0.3
for d in 10 20 30 40 50 60 70 80 90; do xdotool mousemove $(( 1300 + d )) $(( 400 + d )); sleep 0.05; done
exited_within 2 $saver || fail "moving the pointer on the second monitor did not end the saver"
[ $RC -eq 0 ] || fail "the saver exited with $RC"

# Moves counted in screen coordinates: on a monitor left of the scene's and
# over the letterbox bar of a 16:9 monitor, a move straight down leaves the
# saver running and a diagonal one ends it, as over the picture.
xrandr --newmode wide 74.25 1280 1390 1430 1650 720 725 730 750 +hsync +vsync
xrandr --addmode DUMMY0 wide
while IFS='|' read -r label layout x y; do
  [ -n "$label" ] || continue
  eval "$layout"
  xdotool mousemove "$x" "$y"
  "$BUILD/snowlark" /s & saver=$!; PIDS+=($saver)
  wait_window "Screen Saver" >/dev/null || fail "$label: no saver window appeared"
  sleep 1.5   # past the first ten frames
  for d in 10 20 30 40 50 60 70 80 90; do xdotool mousemove "$x" $(( y + d )); sleep 0.05; done
  sleep 0.5
  kill -0 $saver 2>/dev/null || fail "$label: a move straight down ended the saver"
  for d in 10 20 30 40 50 60 70 80 90; do xdotool mousemove $(( x + d )) $(( y + d )); sleep 0.05; done
  exited_within 2 $saver || fail "$label: a diagonal move did not end the saver"
done <<'CASES'
monitor left of the primary|xrandr --fb 1600x600 --output DUMMY1 --mode small --pos 0x0 --output DUMMY0 --mode small --pos 800x0 --primary; xrandr >/dev/null|300|200
letterbox bar|one_monitor wide 1280x720|40|200
CASES

# Monitors and the screen's size change while it runs (a monitor plugged in
# or out, a new resolution): the windows follow.
one_monitor 1024x768
xdotool mousemove 500 400
"$BUILD/snowlark" /s & saver=$!; PIDS+=($saver)
wait_window "Screen Saver" >/dev/null || fail "no saver window appeared"
wait_scene || fail "no scene on the single monitor"
[ "$(saver_windows | tr '\n' ',')" = "0 0 1024 768," ] || fail "on one 1024 x 768 monitor: $(saver_windows | tr '\n' ',')"
while IFS='|' read -r label change expected; do
  [ -n "$label" ] || continue
  eval "$change"
  sleep 1.5
  got=$(saver_windows | tr '\n' ',')
  [ "$got" = "$expected" ] || fail "$label: saver windows are $got, not $expected"
  kill -0 $saver 2>/dev/null || fail "$label: the saver ended"
done <<'CASES'
larger screen|one_monitor 1600x1200|0 0 1600 1200,
smaller screen|one_monitor small 800x600|0 0 800 600,
second monitor plugged in|two_monitors|0 0 800 600,800 0 800 600,
second monitor unplugged|one_monitor small 800x600|0 0 800 600,
CASES
import -window root "$WORK/shot.png"
[ "$(lit 760x560+20+20)" = 1 ] || fail "no scene after the changes"
xdotool key space
exited_within 3 $saver || fail "a key did not end the saver after the changes"
[ $RC -eq 0 ] || fail "the saver exited with $RC"
echo "two monitors covered, and the saver followed the display's changes"
