# A headless sway for the Wayland tests, run by an ordinary user (nobody
# when the test runs as root) without Xwayland. Source after lib.sh.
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

start_sway() {
  HOSTS=$(mktemp -d)
  chmod 755 "$HOSTS"
  trap 'cleanup; rm -rf "$HOSTS"' EXIT
  mkdir -p "$HOSTS/run" "$HOSTS/home" "$HOSTS/bin"
  chmod 700 "$HOSTS/run"
  cp "$BUILD/snowlark" "$HOSTS/bin/"
  cp -r "$BUILD/lib" "$HOSTS/bin/lib"
  chmod -R go-w "$HOSTS/bin"
  { echo 'xwayland disable'; printf '%s\n' "$@"; } > "$HOSTS/config"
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
