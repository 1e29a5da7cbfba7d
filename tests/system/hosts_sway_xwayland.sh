#!/usr/bin/env bash
# In a Wayland session that also runs Xwayland (DISPLAY set beside
# WAYLAND_DISPLAY, as in most desktop sessions) the saver still takes the
# compositor's layer shell, not the X11 path, which could cover only what
# Xwayland shows: both outputs of a headless sway are covered, the scene on
# one and black on the other, and a key ends it with 0.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway_lib.sh"
count_failures
SWAY_XWAYLAND=enable start_sway 'output * resolution 800x600'
SHOTS=$BUILD/sway-xwayland-screens
rm -rf "$SHOTS" && mkdir -p "$SHOTS" "$HOSTS/shots" && chmod 777 "$HOSTS/shots"
swaymsg_ create_output > /dev/null
# The display sway's own programs get.
swaymsg_ exec "echo \$DISPLAY > $HOSTS/home/display" > /dev/null
for i in $(seq 50); do [ -s "$HOSTS/home/display" ] && break; sleep 0.2; done
x_display=$(cat "$HOSTS/home/display" 2>/dev/null)
[ -n "$x_display" ] || { fail "sway started no Xwayland"; exit 1; }

start_saver DISPLAY="$x_display"
scene=HEADLESS-1 black=HEADLESS-2
until=$((SECONDS + $(patience)))
while [ $SECONDS -lt $until ]; do
  as_user grim -o HEADLESS-2 "$HOSTS/shots/h2.png" 2>/dev/null && [ "$(kind_of "$HOSTS/shots/h2.png")" = scene ] &&
    { scene=HEADLESS-2 black=HEADLESS-1; break; }
  as_user grim -o HEADLESS-1 "$HOSTS/shots/h1.png" 2>/dev/null && [ "$(kind_of "$HOSTS/shots/h1.png")" = scene ] && break
  sleep 0.2
done
shows $scene scene with-xwayland
shows $black black with-xwayland
as_user wtype -s 300 -k space
ends_with_0 "a key"
finish_counted "with Xwayland too the saver covered every output through the layer shell"
