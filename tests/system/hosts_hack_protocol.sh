#!/usr/bin/env bash
# Driven as the X11 screen saver hosts drive a hack: the host makes a window
# and names it (in $XSCREENSAVER_WINDOW or on the command line, hex or
# decimal); the scene fills it, moves, ignores input there, follows the
# window's size, dies by each stop signal after cleaning up, and ends with
# exit code 0 when the window goes away. An id that is no window ends with a message and code 1.
source "$(dirname "$0")/lib.sh"
start_display 1024 768

# start_host W H: a white host window at (20, 20); its id in HOST.

start_host() {
  rm -f "$WORK/host.id"
  exec 8> >("$BUILD/tests/x11_host_window" $1 $2 > "$WORK/host.id")
  local i
  for i in $(seq 50); do [ -s "$WORK/host.id" ] && break; sleep 0.1; done
  HOST=$(cat "$WORK/host.id")
  [ -n "$HOST" ] || fail "no host window"
}
stop_host() { exec 8>&-; }

# The picture of an 800 x 600 host at (20, 20) fills it edge to edge, and
# two shots a second apart differ inside it: the scene runs.
# wait_lit GEOMETRY: the scene fades in once set up, which takes a while on
# a busy machine; waits up to 15 s for light in that part of the screen.
wait_lit() {
  local i
  for i in $(seq 30); do
    import -window root "$WORK/lit.png"
    [ "$(convert "$WORK/lit.png" -crop "$1" -colorspace gray -format '%[fx:mean>0.05]' info:)" = 1 ] && return 0
    sleep 0.5
  done
  return 1
}

check_filled_and_moving() {
  wait_lit 800x600+20+20
  sleep 1
  import -window root "$WORK/a.png"
  local at
  for at in "22 22" "818 22" "22 618" "818 618" "420 320"; do
    [ "$(pixel "$WORK/a.png" $at)" != "255 255 255" ] || fail "$1: host pixel at $at still shows the host's background"
  done
  lit=$(convert "$WORK/a.png" -crop 800x600+20+20 -colorspace gray -format '%[fx:mean>0.05]' info:)
  [ "$lit" = "1" ] || fail "$1: the host window is dark"
  sleep 1
  import -window root "$WORK/b.png"
  diff=$(compare -metric AE -crop 800x600+20+20 "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true)
  [ "${diff%% *}" -gt 500 ] 2>/dev/null || fail "$1: the picture does not move ($diff pixels changed)"
}

# case: how the id is handed over | stop signal
while IFS='|' read -r how signal; do
  [ -n "$how" ] || continue
  start_host 800 600
  hex=$(printf '0x%x' "$HOST")
  HEX=$(printf '0x%X' "$HOST")
  case "$how" in
    env-root)      env XSCREENSAVER_WINDOW=$hex "$BUILD/snowlark" -root 8>&- & ;;
    env-long-root) env XSCREENSAVER_WINDOW=$HOST "$BUILD/snowlark" --root 8>&- & ;;
    window-id-hex) env -u XSCREENSAVER_WINDOW "$BUILD/snowlark" --window-id $HEX 8>&- & ;;
    window-id-dec) env -u XSCREENSAVER_WINDOW "$BUILD/snowlark" -window-id $HOST 8>&- & ;;
    # An id on the command line wins over the variable.
    window-id-wins) env XSCREENSAVER_WINDOW=0x1 "$BUILD/snowlark" --window-id=$hex --no-music 8>&- & ;;
  esac
  hack=$!; PIDS+=($hack)
  sleep 1
  kill -0 $hack 2>/dev/null || fail "$how: the hack ended by itself"
  check_filled_and_moving "$how"
  # Input in the window is the host's business.
  xdotool mousemove 300 300 click 1 key space mousemove 600 500
  sleep 0.5
  kill -0 $hack 2>/dev/null || fail "$how: input in the host window ended the hack"
  kill -$signal $hack
  exited_within 1 $hack || fail "$how: SIG$signal did not end the hack within a second"
  killed_by $signal || fail "$how: SIG$signal gave exit code $RC, not death by the signal"
  stop_host
done <<'CASES'
env-root|TERM
env-long-root|INT
window-id-hex|HUP
window-id-dec|TERM
window-id-wins|TERM
CASES

# The host window changes size: the picture follows, 4:3 with black bars.
start_host 800 600
"$BUILD/snowlark" --window-id "$HOST" --no-music 8>&- & hack=$!; PIDS+=($hack)
wait_lit 800x600+20+20 || fail "the hack never lit its window"
xdotool windowsize "$HOST" 400 500
sleep 1.5
import -window root "$WORK/resized.png"
# 400 x 500 holds 400 x 300 of picture from y = 120 to 420 (screen).
for at in "220 40" "220 500"; do
  [ "$(pixel "$WORK/resized.png" $at)" = "0 0 0" ] || fail "bar pixel at $at is not black after the resize"
done
lit=$(convert "$WORK/resized.png" -crop 396x290+22+125 -colorspace gray -format '%[fx:mean>0.05]' info:)
[ "$lit" = "1" ] || fail "the picture did not follow the host's new size"
[ "$(pixel "$WORK/resized.png" 600 300)" = "0 0 0" ] || fail "the picture still draws outside the shrunk host"

# The host destroys its window: the hack ends within two seconds.
stop_host
exited_within 2 $hack || fail "the hack outlived its window"
[ $RC -eq 0 ] || fail "the hack ended with $RC when its window went away"

# Ids that are no window to draw in: a message naming the problem, code 1.
start_host 100 100
while IFS='|' read -r label args; do
  [ -n "$label" ] || continue
  start=$(date +%s%N)
  env -u XSCREENSAVER_WINDOW "$BUILD/snowlark" $args > "$WORK/out.txt" 2>&1 < /dev/null; rc=$?
  [ $rc -eq 1 ] || fail "$label: exit code $rc, not 1"
  grep -q "snowlark:" "$WORK/out.txt" || fail "$label: no message ($(cat "$WORK/out.txt"))"
  [ $(( ($(date +%s%N) - start) / 1000000 )) -lt 5000 ] || fail "$label: took too long to refuse"
done <<CASES
no such window|--window-id 0x3fffffe
over 32 bits|--window-id $(( HOST + 4294967296 ))
not a number|--window-id 0x12zz
missing id|--window-id
zero|--window-id 0
CASES
XSCREENSAVER_WINDOW=0x3fffffe "$BUILD/snowlark" --root > "$WORK/out.txt" 2>&1; rc=$?
[ $rc -eq 1 ] || fail "a variable naming no window gave exit code $rc"
# A variable that holds no id at all: the message names the variable.
for garbage in "window 7" 0x 0 -5; do
  XSCREENSAVER_WINDOW="$garbage" "$BUILD/snowlark" --root > "$WORK/out.txt" 2>&1; rc=$?
  [ $rc -eq 1 ] || fail "\$XSCREENSAVER_WINDOW=$garbage gave exit code $rc"
  grep -q 'XSCREENSAVER_WINDOW' "$WORK/out.txt" || fail "\$XSCREENSAVER_WINDOW=$garbage: not named ($(cat "$WORK/out.txt"))"
done
stop_host
echo "hosted scene filled its window, followed its size and ended as hosts expect"
