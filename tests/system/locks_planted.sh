#!/usr/bin/env bash
# Another local user cannot keep the saver from starting, nor silence it:
# whatever that user plants where the locks could be (a file or a link at a
# lock's name in /tmp, a folder of the fallback's name, a runtime folder that
# is not ours) /s still covers the screen, saying so on stderr where a lock
# cannot be had, and a second /s still ends at once. And when the hosted
# copy that plays the music is killed, another running copy takes it over.
set -u
source "$(dirname "$0")/lib.sh"
start_display 640 480
in_work_folder
count_failures
[ "$(id -u)" -eq 0 ] || { echo "locks_planted: needs root to act as a second user; skipped"; exit 0; }
as_other=(setpriv --reuid=65534 --regid=65534 --clear-groups)
uid=$(id -u)
display=${DISPLAY//:/_}
fallback=/tmp/snowlark-$uid
planted=()
clean_planted() { rm -rf "${planted[@]}" "$fallback"; }
trap 'clean_planted; cleanup' EXIT

# name|what the other user plants
while IFS='|' read -r name plant; do
  [ -n "$name" ] || continue
  clean_planted
  export XDG_RUNTIME_DIR=$WORK/run
  case $plant in
    file) unset XDG_RUNTIME_DIR
      planted+=("/tmp/$uid-snowlark-saver.gwp-$display.lock")
      "${as_other[@]}" touch "${planted[-1]}" ;;
    link) unset XDG_RUNTIME_DIR
      planted+=("/tmp/$uid-snowlark-saver.gwp-$display.lock")
      "${as_other[@]}" ln -s /nowhere "${planted[-1]}" ;;
    folder) unset XDG_RUNTIME_DIR
      "${as_other[@]}" mkdir -m 777 "$fallback" ;;
    runtime) mkdir -p "$WORK/theirs"; chown 65534:65534 "$WORK/theirs"; chmod 777 "$WORK/theirs"
      export XDG_RUNTIME_DIR=$WORK/theirs ;;
  esac
  "$BUILD/snowlark" /s >"$WORK/out.txt" 2>&1 & app=$!; PIDS+=($app)
  if ! wait_window "Screen Saver" >/dev/null; then
    fail "$name: no saver window (exit: $(kill -0 $app 2>/dev/null && echo running || { wait $app; echo $?; }))"
    continue
  fi
  if [ "$plant" = folder ]; then
    grep -q "lock" "$WORK/out.txt" || fail "$name: nothing said of the lock on stderr"
  else
    # The lock works: a second saver ends at once without a window of its own.
    "$BUILD/snowlark" /s >/dev/null 2>&1 & second=$!; PIDS+=($second)
    exited_within 5 $second || fail "$name: a second saver did not end"
    [ "$(xdotool search --name '^Screen Saver$' | wc -l)" = 1 ] || fail "$name: two saver windows"
  fi
  # Nothing was taken over: the planted things are the other user's as before.
  [ "$plant" = runtime ] && [ -n "$(ls -A "$WORK/theirs")" ] && fail "$name: wrote into another user's folder"
  kill $app; exited_within 5 $app || fail "$name: SIGTERM did not end it"
done <<'CASES'
a file at the old lock name|file
a dangling link at the old lock name|link
the fallback folder taken|folder
a runtime folder of another user|runtime
CASES
clean_planted

# The music: the copy that plays it holds the music module; killed outright,
# another copy loads it within a few seconds.
export XDG_RUNTIME_DIR=$WORK/run
plays() { grep -q "snowlark-music.so" /proc/$1/maps 2>/dev/null; }
"$BUILD/snowlark" --root --music >/dev/null 2>&1 & a=$!; PIDS+=($a)
sleep 2
"$BUILD/snowlark" --root --music >/dev/null 2>&1 & b=$!; PIDS+=($b)
for i in $(seq 50); do plays $a && break; sleep 0.2; done
sleep 2
plays $a || fail "music: the first copy does not play"
plays $b && fail "music: both copies play"
kill -KILL $a
for i in $(seq 50); do plays $b && break; sleep 0.2; done
plays $b || fail "music: the other copy did not take the music over"

finish_counted "planted locks"
