#!/usr/bin/env bash
# After `snowlark --install-xscreensaver` the real daemon runs Snowlark at
# -activate: in a file xscreensaver-settings wrote in random mode with every
# system hack listed, and in a short list in random mode, after which the
# daemon merges the system's hacks in.
source "$(dirname "$0")/lib.sh"
start_display 640 480
xscreensaver_host

hack_pid() { pgrep -u "$(stat -c %u "$HOSTS/home")" -f "^snowlark --root" | head -n 1; }

short=$'mode:\t\trandom\nlock:\t\tFalse\nprograms: \\\n  maze --root \\n\\\n- qix --root \\n\\\n  flame --root \\n\n'
written=$(sed -e 's/^lock:.*/lock:\t\tFalse/' -e 's/^fade:.*/fade:\t\tFalse/' "$SOURCE/tests/system/data/xscreensaver-written")
for case in written short; do
  printf '%s\n' "${!case}" > "$HOSTS/home/.xscreensaver"
  as_host_user snowlark --install-xscreensaver > "$WORK/install.out" 2>&1 || fail "$case: the switch failed: $(cat "$WORK/install.out")"
  start_xscreensaver
  xscreensaver-command -activate >/dev/null || fail "$case: the daemon refused to activate"
  for i in $(seq 50); do [ -n "$(hack_pid)" ] && break; sleep 0.2; done
  [ -n "$(hack_pid)" ] || fail "$case: the daemon did not start Snowlark ($(cat "$WORK/install.out")): $(grep -i "launch\|hack" "$WORK/daemon.log" | tail -3)"
  xscreensaver-command -deactivate >/dev/null
  kill "$daemon"
  wait "$daemon" 2>/dev/null
  for i in $(seq 30); do [ -z "$(hack_pid)" ] && break; sleep 0.1; done
  [ -z "$(hack_pid)" ] || fail "$case: Snowlark outlived the daemon"
done
echo "the daemon ran Snowlark after the switch, with the system's hacks merged in or listed"
