# A headless sway for the Wayland tests, run by an ordinary user (nobody
# when the test runs as root), without Xwayland unless SWAY_XWAYLAND=enable.
# Source after lib.sh.
#   start_sway CONFIG_LINE...  starts it; sets HOSTS (a folder the user
#                              reaches: bin/ holds a copy of the saver and
#                              its lib/), display and socket
#   start_nested_sway N        starts a second sway inside it whose N
#                              outputs are windows of the first: closing
#                              one (close_output NAME) removes that output,
#                              which a headless output cannot be; display
#                              and socket are the second's from then on
#   as_user CMD...             runs CMD as that user in its session, ended
#                              after a minute should it hang
#   start_as_user CMD...       starts it in the background: its pid in $started
#   swaymsg_ ARGS...           swaymsg to that sway
#   start_saver [VAR=VALUE...] starts `snowlark /s` as that user: pid in
#                              $saver, output kept in $SHOTS (to be set)
#   shows OUTPUT KIND [TAG]    checks what an output shows
#   ends_with_0 WHAT [SECONDS] checks that the saver ended with 0

start_sway() {
  HOSTS=$(mktemp -d)
  chmod 755 "$HOSTS"
  trap 'cleanup; rm -rf "$HOSTS"' EXIT
  mkdir -p "$HOSTS/run" "$HOSTS/home" "$HOSTS/bin"
  chmod 700 "$HOSTS/run"
  cp "$BUILD/snowlark" "$HOSTS/bin/"
  cp -r "$BUILD/lib" "$HOSTS/bin/lib"
  chmod -R go-w "$HOSTS/bin"
  { echo "xwayland ${SWAY_XWAYLAND:-disable}"; printf '%s\n' "$@"; } > "$HOSTS/config"
  chmod 644 "$HOSTS/config"
  user=()
  if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$HOSTS/run" "$HOSTS/home"
    user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  user+=(env -i HOME="$HOSTS/home" XDG_RUNTIME_DIR="$HOSTS/run" PATH=/usr/bin:/bin)
  "${user[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$HOSTS/config" > "$WORK/sway.log" 2>&1 & PIDS+=($!)
  local i
  for i in $(seq 50); do
    socket=$(ls "$HOSTS/run" 2>/dev/null | grep '^sway-ipc' | head -n 1)
    display=$(ls "$HOSTS/run" 2>/dev/null | grep '^wayland-[0-9]*$' | head -n 1)
    [ -n "$socket" ] && [ -n "$display" ] && return 0
    sleep 0.2
  done
  fail "sway did not start: $(tail -3 "$WORK/sway.log")"
  exit 1
}

start_nested_sway() {
  outer_display=$display outer_socket=$socket
  start_as_user WLR_BACKENDS=wayland WLR_WL_OUTPUTS="$1" WLR_RENDERER=pixman sway -c "$HOSTS/config" \
    > "$WORK/nested.log" 2>&1
  local i
  for i in $(seq 50); do
    socket=$(ls "$HOSTS/run" 2>/dev/null | grep '^sway-ipc' | grep -v "^$outer_socket\$" | head -n 1)
    display=$(ls "$HOSTS/run" 2>/dev/null | grep '^wayland-[0-9]*$' | grep -v "^$outer_display\$" | head -n 1)
    [ -n "$socket" ] && [ -n "$display" ] && swaymsg_ -t get_outputs > /dev/null 2>&1 && return 0
    sleep 0.2
  done
  fail "the nested sway did not start: $(tail -3 "$WORK/nested.log")"
  exit 1
}

close_output() {
  "${user[@]}" SWAYSOCK="$HOSTS/run/$outer_socket" swaymsg "[title=\"wlroots - $1\"] kill" > /dev/null
}

# A compositor that stalls must fail the test, not hang it.
as_user() { timeout -k 5 60 "${user[@]}" WAYLAND_DISPLAY="$display" SWAYSOCK="$HOSTS/run/$socket" "$@"; }
start_as_user() {
  "${user[@]}" WAYLAND_DISPLAY="$display" SWAYSOCK="$HOSTS/run/$socket" "$@" & started=$!
  PIDS+=($started)
}
swaymsg_() { as_user swaymsg "$@"; }

# What an output shows: "scene" (a picture of many colours, none of sway's
# grey background), "black", "prompt" (a light box in the middle), or "other".
kind_of() {
  /usr/bin/python3 -c '
import sys
from PIL import Image
img = Image.open(sys.argv[1]).convert("RGB")
colours = img.getcolors(1 << 24)
middle = img.getpixel((img.width // 2, img.height // 2))
if colours == [(img.width * img.height, (0, 0, 0))]:
    print("black")
elif min(middle) > 200 and any(n > img.width * img.height // 100 for n, c in colours if c == middle):
    print("prompt")
elif len(colours) > 100 and not any(n > img.width * img.height // 100 for n, c in colours if c == (64, 64, 64)):
    print("scene")
else:
    print("other")' "$1"
}

# How long to wait for a picture, in seconds (not tries, which are slow on a
# loaded machine, where a saver may take seconds to start); once a check has
# failed the rest are likely to, and the test ends sooner.
patience() { [ "${failures:-0}" = 0 ] && echo 15 || echo 3; }

# shows OUTPUT KIND [TAG]: waits for the output to show it; the last
# screenshot is kept as <tag>-<output>.png.
shows() {
  local kind="" file="$HOSTS/shots/$1.png" until=$((SECONDS + $(patience)))
  echo "${3:-now}: $1 should show $2"
  while :; do
    as_user grim -o "$1" "$file" 2>/dev/null && kind=$(kind_of "$file")
    [ "$kind" = "$2" ] || [ $SECONDS -ge $until ] && break
    sleep 0.2
  done
  cp "$file" "$SHOTS/${3:-now}-$1.png" 2>/dev/null
  [ "$kind" = "$2" ] || { fail "${3:-}: $1 shows ${kind:-nothing}, not $2; the saver said: $(tail -5 "$saver_log")"; return 1; }
}

# Each saver's output is kept beside the screenshots, and its last lines
# shown when a check fails.
runs=0
start_saver() {
  runs=$((runs + 1))
  saver_log=$SHOTS/saver-$runs.log
  start_as_user "$@" "$HOSTS/bin/snowlark" /s > "$saver_log" 2>&1
  saver=$started
}

# ends_with_0 WHAT [SECONDS]
ends_with_0() {
  exited_within ${2:-3} $saver || { fail "$1 did not end the saver"; kill $saver; return; }
  [ $RC -eq 0 ] || fail "the saver exited with $RC after $1"
}
