#!/usr/bin/env bash
# Under a Wayland compositor (sway, headless, run by an ordinary user) the
# full-screen saver forced to a window (as where the compositor has no layer
# shell) covers its output full screen, not as a tiled window.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway_lib.sh"
start_sway 'output HEADLESS-1 resolution 1024x768'

# The window path, as where the compositor has no layer shell (GNOME).
start_as_user SNOWLARK_VIDEO=window SDL_VIDEODRIVER=wayland "$HOSTS/bin/snowlark" /s > "$WORK/saver.log" 2>&1
saver=$started
# "fullscreen_mode x y width height" of the saver's window in sway's tree.
window=""
for i in $(seq 50); do
  window=$(swaymsg_ -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("name") == "Screen Saver" and node.get("type") in ("con", "floating_con"):
        r = node["rect"]
        print(node.get("fullscreen_mode"), r["x"], r["y"], r["width"], r["height"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' | head -n 1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no saver window under sway: $(tail -3 "$WORK/saver.log")"
sleep 1
kill -0 $saver 2>/dev/null || fail "the saver ended under sway: $(tail -3 "$WORK/saver.log")"
[ "$window" = "1 0 0 1024 768" ] || fail "the saver's window is \"$window\", not full screen on the 1024 x 768 output"
kill -TERM $saver
exited_within 2 $saver || fail "SIGTERM did not end the saver under sway"
killed_by TERM || fail "the saver exited with $RC under sway, not by SIGTERM"
echo "the saver covered the Wayland output full screen"
