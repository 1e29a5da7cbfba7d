#!/usr/bin/env bash
# The real screen saver daemon of X11 desktops runs the program as a hack:
# named on a "programs:" line, it is started into the daemon's window on
# activation, shows the scene there, and ends when the daemon deactivates.
# The daemon runs hacks only for an ordinary user: it runs as nobody with a
# home of its own, and the program from a copy that user can read.
source "$(dirname "$0")/lib.sh"
start_display 800 600

# lib.sh's folders belong to the test's user; the daemon gets its own.
HOSTS=$(mktemp -d)
chmod 755 "$HOSTS"
cleanup_hosts() { rm -rf "$HOSTS"; }
trap 'cleanup; cleanup_hosts' EXIT
mkdir -p "$HOSTS/bin" "$HOSTS/home"
cp "$BUILD/snowlark" "$HOSTS/bin/"
cp -r "$BUILD/lib" "$HOSTS/bin/lib"
chmod -R go-w "$HOSTS/bin"
cat > "$HOSTS/home/.xscreensaver" <<CONF
timeout:	0:30:00
cycle:		0:00:00
lock:		False
splash:		False
fade:		False
unfade:		False
mode:		one
selected:	0
programs:	"Snowlark"  $HOSTS/bin/snowlark --root	\n
CONF
run_as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$HOSTS/home"
  run_as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# A loaded machine may take a while to start the daemon as another user, and
# the daemon has once stalled in its start for good (before it looked at its
# input devices, with nothing of ours running yet): a second start is allowed.
for attempt in 1 2; do
  "${run_as_user[@]}" env -i DISPLAY="$DISPLAY" HOME="$HOSTS/home" PATH=/usr/bin:/bin \
    xscreensaver -no-splash -verbose > "$WORK/daemon.log" 2>&1 & daemon=$!; PIDS+=($daemon)
  for i in $(seq 150); do xscreensaver-command -version >/dev/null 2>&1 && break 2; sleep 0.2; done
  echo "attempt $attempt: the daemon did not come up: $(tail -5 "$WORK/daemon.log")"
  kill "$daemon" 2>/dev/null
  wait "$daemon" 2>/dev/null
done
xscreensaver-command -version >/dev/null 2>&1 || fail "the daemon did not come up twice"

hack_pid() { pgrep -f "^$HOSTS/bin/snowlark --root" | head -n 1; }

for round in 1 2; do
  xscreensaver-command -activate >/dev/null || fail "round $round: the daemon refused to activate"
  for i in $(seq 50); do [ -n "$(hack_pid)" ] && break; sleep 0.2; done
  hack=$(hack_pid)
  [ -n "$hack" ] || fail "round $round: the daemon did not start the program: $(tail -5 "$WORK/daemon.log")"
  scene_lit_and_moving "round $round under the daemon"
  [ $round -eq 1 ] && cp "$WORK/a.png" "$BUILD/hosts_xscreensaver.png"
  xscreensaver-command -deactivate >/dev/null
  for i in $(seq 20); do kill -0 "$hack" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$hack" 2>/dev/null && fail "round $round: the program outlived the deactivation"
done
bad=$(grep "snowlark" "$WORK/daemon.log" | grep -i "abnormally\|crashed\|status [1-9]\|signal" || true)
[ -z "$bad" ] || fail "the daemon saw the program fail: $bad"
echo "the screen saver daemon ran the scene and ended it"
