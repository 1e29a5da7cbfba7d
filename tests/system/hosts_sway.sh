#!/usr/bin/env bash
# Under a Wayland compositor (sway, headless, run by an ordinary user) the
# full-screen saver covers its output full screen, not as a tiled window.
source "$(dirname "$0")/lib.sh"

HOSTS=$(mktemp -d)
chmod 755 "$HOSTS"
trap 'cleanup; rm -rf "$HOSTS"' EXIT
mkdir -p "$HOSTS/run" "$HOSTS/home" "$HOSTS/bin"
chmod 700 "$HOSTS/run"
cp "$BUILD/snowlark" "$HOSTS/bin/"
cp -r "$BUILD/lib" "$HOSTS/bin/lib"
chmod -R go-w "$HOSTS/bin"
printf 'output HEADLESS-1 resolution 1024x768\n' > "$HOSTS/config"
chmod 644 "$HOSTS/config"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$HOSTS/run" "$HOSTS/home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
user_env=(env -i HOME="$HOSTS/home" XDG_RUNTIME_DIR="$HOSTS/run" PATH=/usr/bin:/bin)

"${as_user[@]}" "${user_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$HOSTS/config" > "$WORK/sway.log" 2>&1 & sway=$!; PIDS+=($sway)
for i in $(seq 50); do
  socket=$(ls "$HOSTS/run" 2>/dev/null | grep '^sway-ipc' | head -n 1)
  display=$(ls "$HOSTS/run" 2>/dev/null | grep '^wayland-[0-9]*$' | head -n 1)
  [ -n "$socket" ] && [ -n "$display" ] && break
  sleep 0.2
done
[ -n "$socket" ] && [ -n "$display" ] || fail "sway did not start: $(tail -3 "$WORK/sway.log")"
swaymsg_() { "${as_user[@]}" "${user_env[@]}" SWAYSOCK="$HOSTS/run/$socket" swaymsg "$@"; }

"${as_user[@]}" "${user_env[@]}" WAYLAND_DISPLAY="$display" SDL_VIDEODRIVER=wayland \
  "$HOSTS/bin/snowlark" /s > "$WORK/saver.log" 2>&1 & saver=$!; PIDS+=($saver)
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
