#!/usr/bin/env bash
# A screen locker that runs a saver behind its lock: with XSECURELOCK_SAVER
# naming a script that starts the program, the scene moves behind the lock,
# and it ends when the locker ends.
source "$(dirname "$0")/lib.sh"
start_display 800 600

cat > "$WORK/saver" <<SCRIPT
#!/bin/sh
exec "$BUILD/snowlark" --root
SCRIPT
chmod +x "$WORK/saver"
XSECURELOCK_SAVER="$WORK/saver" xsecurelock > "$WORK/locker.log" 2>&1 & locker=$!; PIDS+=($locker)

hack_pid() { pgrep -f "^$BUILD/snowlark --root" | head -n 1; }
for i in $(seq 50); do [ -n "$(hack_pid)" ] && break; sleep 0.2; done
hack=$(hack_pid)
[ -n "$hack" ] || fail "the locker did not start the program: $(tail -5 "$WORK/locker.log")"
scene_lit_and_moving "behind the lock"
cp "$WORK/a.png" "$BUILD/hosts_xsecurelock.png"
kill -0 $locker 2>/dev/null || fail "the locker ended by itself"
kill -TERM $locker
for i in $(seq 30); do running "$hack" || break; sleep 0.1; done
running "$hack" && fail "the program outlived the locker"
echo "the locker showed the scene behind its lock and ended it"
