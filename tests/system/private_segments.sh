#!/usr/bin/env bash
# Every shared memory segment the program makes (the window surface's among
# them) is its user's alone: mode 0600 in the kernel's list, and another
# local user can attach it neither to read nor to write. Checked for the full
# screen saver and for a hosted copy, as a second user would look.
set -u
source "$(dirname "$0")/lib.sh"
start_display 800 600
in_work_folder
count_failures
other=()
[ "$(id -u)" -eq 0 ] && other=(setpriv --reuid=65534 --regid=65534 --clear-groups)

# attach ID FLAGS: attaches segment ID (FLAGS 0 for read-write, 4096 for
# read-only) as the other user; succeeds when the attach did.
attach() {
  "${other[@]}" python3 -c '
import ctypes, sys
libc = ctypes.CDLL(None, use_errno=True)
libc.shmat.restype = ctypes.c_void_p
address = libc.shmat(int(sys.argv[1]), None, int(sys.argv[2]))
sys.exit(0 if address not in (None, ctypes.c_void_p(-1).value) else 1)
' "$1" "$2"
}

# name|arguments|window that shows it
while IFS='|' read -r name args window; do
  [ -n "$name" ] || continue
  "$BUILD/snowlark" $args >"$WORK/out.txt" 2>&1 & app=$!; PIDS+=($app)
  if [ -n "$window" ]; then wait_window "$window" >/dev/null || fail "$name: no window"; fi
  sleep 2
  # /proc/sysvipc/shm: key shmid perms size cpid ...
  segments=$(awk -v pid=$app 'NR > 1 && $5 == pid { print $2 " " $3 }' /proc/sysvipc/shm)
  [ -n "$segments" ] || fail "$name: no shared memory segment of its own to check"
  while read -r id perms; do
    [ -n "$id" ] || continue
    [ $((8#$perms & 8#077)) = 0 ] || fail "$name: segment $id has mode $perms"
    if [ ${#other[@]} -gt 0 ]; then
      attach "$id" 4096 && fail "$name: another user could read segment $id"
      attach "$id" 0 && fail "$name: another user could write segment $id"
    fi
  done <<<"$segments"
  kill $app
  exited_within 5 $app || fail "$name: SIGTERM did not end it"
done <<CASES
full screen|/s|Screen Saver
hosted on the root window|--root --no-music|
CASES

finish_counted "private shared memory"
