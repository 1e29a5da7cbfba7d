#!/usr/bin/env bash
# Input against the running saver: a middle click and straight-line movement
# leave it running; clear diagonal movement after the first second ends it.
source "$(dirname "$0")/lib.sh"
start_display 640 480

run_saver() {
  "$BUILD/snowlark" /s & saver=$!; PIDS+=($saver)
  win=$(wait_window "Screen Saver") || fail "no saver window appeared"
  sleep 1.2   # past the first ten frames
}

xdotool mousemove 320 240
run_saver
xdotool click 2
for x in 330 360 400 450 500 550 600 620 630; do xdotool mousemove $x 240; sleep 0.05; done
sleep 0.5
kill -0 $saver 2>/dev/null || fail "a middle click or one-axis movement ended the saver"
xdotool mousemove 320 240
sleep 0.3
for d in 10 20 30 40 50 60 70 80; do xdotool mousemove $(( 320 + d )) $(( 240 + d )); sleep 0.05; done
exited_within 2 $saver || fail "clear movement did not end the saver"
[ $RC -eq 0 ] || fail "the saver exited with $RC"

run_saver
xdotool click 1
exited_within 1 $saver || fail "a left click did not end the saver within a second"
[ $RC -eq 0 ] || fail "the saver exited with $RC"
echo "input rules hold on the real display"
