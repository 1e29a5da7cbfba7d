#!/usr/bin/env bash
# Under a Wayland compositor with the layer shell (headless sway, an ordinary
# user, no Xwayland) the full-screen saver covers every output: the scene on
# one, black on the others, nothing of the desktop anywhere, as outputs come
# and go and at another scale; any input ends it, and so does SIGTERM; with a
# password a key opens the prompt over the scene and only the right password
# ends it; the idle daemon's later timeouts still fire while it runs.
# Screenshots are left in <build>/sway-screens/.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway_lib.sh"
count_failures
# The outputs are windows of a headless sway, 800 x 600 each.
start_sway 'output HEADLESS-1 resolution 2048x1536' \
  'for_window [app_id="wlroots"] floating enable, border none, resize set 800 600'
start_nested_sway 1
cp "$(dirname "$0")/virtual_pointer.py" "$HOSTS/bin/"
SHOTS=$BUILD/sway-screens
rm -rf "$SHOTS" && mkdir -p "$SHOTS" "$HOSTS/shots" && chmod 777 "$HOSTS/shots"

# With WL-2 and WL-3: which shows the scene (the compositor picks the output
# with the focus, which follows the pointer) in $scene, the other in $black.
find_scene() {
  local until=$((SECONDS + $(patience)))
  scene=WL-2 black=WL-3
  while [ $SECONDS -lt $until ]; do
    as_user grim -o WL-3 "$HOSTS/shots/WL-3.png" 2>/dev/null && [ "$(kind_of "$HOSTS/shots/WL-3.png")" = scene ] &&
      { scene=WL-3 black=WL-2; return; }
    as_user grim -o WL-2 "$HOSTS/shots/WL-2.png" 2>/dev/null && [ "$(kind_of "$HOSTS/shots/WL-2.png")" = scene ] && return
    sleep 0.2
  done
}

# add_output: one more output. A busy sway may answer later than swaymsg
# waits (3 s) and still make it; ask again only when it has not.
outputs() { swaymsg_ -t get_outputs 2>/dev/null | python3 -c 'import json, sys; print(len(json.load(sys.stdin)))' 2>/dev/null || echo 0; }
add_output() {
  local before until=$((SECONDS + $(patience)))
  before=$(outputs)
  swaymsg_ create_output > /dev/null 2>&1 && return
  while [ $SECONDS -lt $until ]; do
    [ "$(outputs)" -gt "$before" ] && return
    sleep 0.5
  done
  swaymsg_ create_output > /dev/null || fail "sway made no output"
}

# One output; one added while the saver runs; the scene's output removed
# (the scene moves to the other) and another added (black); a key ends it.
start_saver
shows WL-1 scene one-output
add_output
shows WL-2 black added
shows WL-1 scene added
close_output WL-1
shows WL-2 scene removed
add_output
shows WL-3 black added-again
kill -0 $saver 2>/dev/null || fail "the saver ended as outputs came and went: $(tail -3 "$saver_log")"
as_user wtype -s 300 -k space
ends_with_0 "a key"

# Two outputs at start, one at scale 2: the scene on one at the full size of
# its pixels, black on the other; the pointer moving on the black one ends it.
start_saver
find_scene
shows $scene scene two-at-start
shows $black black two-at-start
swaymsg_ output $scene scale 2 > /dev/null
sleep 0.5
shows $scene scene scale-2
shows $black black scale-2
/usr/bin/python3 - "$SHOTS/two-at-start-$scene.png" "$SHOTS/scale-2-$scene.png" <<'PY' || fail "at scale 2 the scene is not drawn for the output's pixels"
import sys
import numpy
from PIL import Image
a, b = (numpy.asarray(Image.open(f).convert("RGB")).astype(int) for f in sys.argv[1:])
assert a.shape == b.shape == (600, 800, 3), (a.shape, b.shape)
# Drawn for the same 800 x 600 pixels both times, the pictures agree but for
# the snow and the characters that moved (a picture for 400 x 300 scaled up
# by the compositor: a few percent agree when blurred, or at least...)
same = (a == b).all(axis=2).mean()
# ...every pixel pair (2k, 2k+1) alike when not.
pairs = (b[:, 0::2] == b[:, 1::2]).all(axis=2).mean()
print(f"at scale 2: {same:.2f} of the pixels unchanged, {pairs:.2f} of the pairs alike")
assert same > 0.6 and pairs < 0.9
PY
# The layout's extent, then points across the black output.
pointer_path=$(swaymsg_ -t get_outputs | python3 -c '
import json, sys
rects = {o["name"]: o["rect"] for o in json.load(sys.stdin) if o.get("active")}
width = max(r["x"] + r["width"] for r in rects.values())
height = max(r["y"] + r["height"] for r in rects.values())
r = rects[sys.argv[1]]
print(width, height, *("%d,%d" % (r["x"] + 40 * i, r["y"] + 30 * i) for i in range(1, 17)))' $black)
as_user python3 "$HOSTS/bin/virtual_pointer.py" $pointer_path < /dev/null || fail "no pointer could be moved"
ends_with_0 "a pointer moving on the black output"
swaymsg_ output $scene scale 1 > /dev/null

# With a password, set through /a as a person sets it (under a private X
# server) and handed to the sway user's store: a key opens the prompt over
# the scene, black stays on the other output; a wrong password closes the
# prompt and the saver runs on; the right one ends it with 0. Each answer is
# typed by one virtual keyboard, as a real one keeps its keymap.
password='Yuki 7'
start_display 800 600
set_password_with_a "$password"
mkdir -p "$HOSTS/home/.config"
cp -r "$XDG_CONFIG_HOME/snowlark" "$HOSTS/home/.config/"
[ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$HOSTS/home/.config"
start_saver
find_scene
shows $scene scene password
# A pause before the key: the keys of a new virtual keyboard can be lost
# while its keymap reaches the surface.
as_user wtype -s 300 -k space
shows $scene prompt password-prompt
shows $black black password-prompt
as_user wtype -s 300 "not it" -k Return
shows $scene scene wrong-password
kill -0 $saver 2>/dev/null || fail "a wrong password ended the saver"
as_user wtype -s 300 -k space
shows $scene prompt prompt-again
as_user wtype -s 300 "$password" -k Return
ends_with_0 "the right password" 10
rm -rf "$HOSTS/home/.config"

# A stop signal ends it with 0.
start_saver
find_scene
shows $scene scene signal
kill -TERM $saver
exited_within 3 $saver || { fail "SIGTERM did not end the saver"; kill $saver; }
killed_by TERM || fail "the saver exited with $RC after SIGTERM, not by it"

# The idle daemon (as the README starts it: without -w, with which it would
# wait for the saver to end) starts the saver, and its later timeout still
# fires while the saver runs: the saver inhibits nothing and makes no input.
# The waits are generous, for a busy machine.
as_user swayidle timeout 1 "echo \$\$ > $HOSTS/home/saver.pid; exec $HOSTS/bin/snowlark /s" \
  timeout 4 "touch $HOSTS/home/marker" > "$SHOTS/swayidle.log" 2>&1 & PIDS+=($!)
saver_log=$SHOTS/swayidle.log
idle=$!
for i in $(seq 100); do [ -s "$HOSTS/home/saver.pid" ] && break; sleep 0.2; done
idle_saver=$(cat "$HOSTS/home/saver.pid" 2>/dev/null)
if [ -z "$idle_saver" ]; then
  fail "the idle daemon did not start the saver: $(tail -3 "$saver_log")"
else
  find_scene
  shows $scene scene swayidle
  for i in $(seq 100); do [ -e "$HOSTS/home/marker" ] && break; sleep 0.2; done
  [ -e "$HOSTS/home/marker" ] || fail "the idle daemon's later timeout did not fire while the saver ran"
  running "$idle_saver" || fail "the saver ended before the idle daemon's later timeout"
  shows $scene scene swayidle-later
  kill -TERM "$idle_saver"
  for i in $(seq 30); do running "$idle_saver" || break; sleep 0.1; done
  running "$idle_saver" && { fail "SIGTERM did not end the saver the idle daemon started"; kill -KILL "$idle_saver"; }
fi
kill $idle
finish_counted "the saver covered every Wayland output"
