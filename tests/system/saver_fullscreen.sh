#!/usr/bin/env bash
# The saver covers a 16:10 display with the 4:3 picture scaled and centred,
# refuses a second start while it runs (showing nothing), and ends with exit
# code 0.
source "$(dirname "$0")/lib.sh"
start_display 1280 800

"$BUILD/snowlark" /s & saver=$!; PIDS+=($saver)
win=$(wait_window "Screen Saver") || fail "no saver window appeared"
geometry=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} /Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y, w, h}')
[ "$geometry" = "0 0 1280 800" ] || fail "window geometry is $geometry, not the whole display"

# A second saver, or any other mode, ends at once while this one runs,
# without so much as flashing a window.
xev -root -event substructure >"$WORK/maps.txt" 2>&1 & watch=$!; PIDS+=($watch)
sleep 0.5
start=$(date +%s%N)
"$BUILD/snowlark" /s; rc=$?
[ $rc -eq 0 ] || fail "second start exited with $rc"
"$BUILD/snowlark" /c; rc=$?
[ $rc -eq 0 ] || fail "settings start beside a saver exited with $rc"
[ $(( ($(date +%s%N) - start) / 1000000 )) -lt 3000 ] || fail "second start did not end at once"
sleep 0.5
kill $watch
grep -q "^MapNotify" "$WORK/maps.txt" && fail "a second start mapped a window: $(grep -A1 "^MapNotify" "$WORK/maps.txt")"
kill -0 $saver 2>/dev/null || fail "the first saver ended"

# After the fade-in: 1280 x 800 holds 1067 x 800 of picture between black bars.
sleep 3
import -window root "$WORK/shot.png"
for at in "40 400" "1240 400" "40 20" "1240 780"; do
  [ "$(pixel "$WORK/shot.png" $at)" = "0 0 0" ] || fail "bar pixel at $at is not black"
done
lit=$(convert "$WORK/shot.png" -crop 1000x760+140+20 -colorspace gray -format '%[fx:mean>0.02]' info:)
[ "$lit" = "1" ] || fail "the picture area is dark"

xdotool key --window "$win" space
exited_within 3 $saver || fail "a key did not end the saver"
[ $RC -eq 0 ] || fail "the saver exited with $RC"
echo "saver covered the display, refused a second start and ended cleanly"
