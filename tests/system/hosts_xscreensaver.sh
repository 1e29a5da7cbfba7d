#!/usr/bin/env bash
# The real screen saver daemon of X11 desktops runs the program as a hack:
# named on a "programs:" line, it is started into the daemon's window on
# activation, shows the scene there, and ends when the daemon deactivates.
source "$(dirname "$0")/lib.sh"
start_display 800 600

xscreensaver_host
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
start_xscreensaver

hack_pid() { pgrep -f "^$HOSTS/bin/snowlark --root" | head -n 1; }

for round in 1 2; do
  xscreensaver-command -activate >/dev/null || fail "round $round: the daemon refused to activate"
  for i in $(seq 50); do [ -n "$(hack_pid)" ] && break; sleep 0.2; done
  hack=$(hack_pid)
  [ -n "$hack" ] || fail "round $round: the daemon did not start the program: $(tail -5 "$WORK/daemon.log")"
  scene_lit_and_moving "round $round under the daemon"
  [ $round -eq 1 ] && cp "$WORK/a.png" "$BUILD/hosts_xscreensaver.png"
  xscreensaver-command -deactivate >/dev/null
  for i in $(seq 20); do running "$hack" || break; sleep 0.1; done
  running "$hack" && fail "round $round: the program outlived the deactivation"
done
bad=$(grep "snowlark" "$WORK/daemon.log" | grep -i "abnormally\|crashed\|status [1-9]\|signal" || true)
[ -z "$bad" ] || fail "the daemon saw the program fail: $bad"
echo "the screen saver daemon ran the scene and ended it"
