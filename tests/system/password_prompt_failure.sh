#!/usr/bin/env bash
# A password prompt that fails never opens the saver: only a password that
# the component itself verified ends it. The prompt runs as a program of its
# own; here it is starved of memory, killed, missing, or replaced by stand-ins
# that die, claim success or send malformed or wrong answers. Each time the
# saver must go on running, and it still ends with the right password.
set -u
source "$(dirname "$0")/lib.sh"
start_display 800 600
build=$BUILD
work=$WORK
in_work_folder
desktop="$XDG_CONFIG_HOME/snowlark/registry/HKEY_CURRENT_USER/Control Panel/desktop"
password='Shimoyake 3'
count_failures

# Starts the saver of a program folder ($1) with an optional memory limit
# ($2, kB) and waits for its window; sets app.
start_saver() {
  if [ -n "${2:-}" ]; then
    (ulimit -v "$2" && exec "$1/snowlark" /s) &
  else
    "$1/snowlark" /s &
  fi
  app=$!
  PIDS+=($app)
  wait_window "Screen Saver" >/dev/null || fail "$3: no saver window"
  sleep 1.5
}

# Ends a saver that must still be running; the prompt, if any, is closed first.
stop_saver() {  # what
  kill -0 $app 2>/dev/null || { fail "$1: the saver ended without the password"; wait $app; return; }
  xdotool key Escape
  sleep 0.5
  kill -TERM $app
  exited_within 10 $app || { kill -KILL $app; wait $app; }
}

# Types the password into a prompt that must be showing; the saver must end.
answer_right() {  # what
  prompt_up || fail "$1: no prompt"
  xdotool type --delay 20 "$password"
  xdotool key Return
  if exited_within 10 $app; then
    [ $RC = 0 ] || fail "$1: exit code $RC after the right password"
  else
    fail "$1: the right password did not end the saver"
    kill -KILL $app
    wait $app
  fi
}

# A copy of the program whose prompt is a stand-in script ($2), or missing.
install_copy() {  # folder, prompt script or "none"
  mkdir -p "$work/$1/lib"
  cp "$build/snowlark" "$work/$1/"
  cp "$build/lib/"*.so "$work/$1/lib/"
  if [ "$2" != none ]; then
    printf '#!/bin/sh\n%s\n' "$2" >"$work/$1/lib/snowlark-prompt"
    chmod 755 "$work/$1/lib/snowlark-prompt"
  fi
}

set_password_with_a "$password"

# 1. Memory runs short as the prompt opens: the limit leaves the running saver
#    some 30 MB more than it uses, less than a toolkit prompt needs in it.
start_saver "$build" "" "measure"
size=$(awk '/^VmSize/ { print $2 }' /proc/$app/status)
kill -TERM $app
exited_within 10 $app || { kill -KILL $app; wait $app; }
start_saver "$build" $((size + 30000)) "memory"
xdotool key space
sleep 3
stop_saver "memory (limit $((size + 30000)) kB)"

# 2. The prompt is killed: the saver runs on, and the next prompt works.
start_saver "$build" "" "killed"
xdotool key space
prompt_up || fail "killed: no prompt"
prompt=$(pgrep -P $app -x snowlark-prompt)
[ -n "$prompt" ] || fail "killed: the prompt is not a program of its own"
[ -n "$prompt" ] && kill -KILL $prompt
sleep 1
if kill -0 $app 2>/dev/null; then
  is_bright "$(middle_brightness)" && fail "killed: the prompt is still shown"
  xdotool key space
  answer_right "after a killed prompt"
else
  fail "killed: the saver ended with its prompt"
  wait $app
fi

# 3. The saver is killed while its prompt is up: the prompt, which holds the
#    keyboard, must not outlive it.
start_saver "$build" "" "saver killed"
xdotool key space
prompt_up || fail "saver killed: no prompt"
prompt=$(pgrep -P $app -x snowlark-prompt)
kill -KILL $app
wait $app 2>/dev/null
if [ -n "$prompt" ]; then
  for i in $(seq 50); do running $prompt || break; sleep 0.1; done
  if running $prompt; then
    fail "saver killed: the prompt outlived the saver"
    kill -KILL $prompt
  fi
else
  fail "saver killed: no prompt program"
fi

# 4. Stand-ins for the prompt; none of them may end the saver.
#    name | what the stand-in does with its socket (descriptor 3)
while IFS='|' read -r name script; do
  [ -z "$name" ] && continue
  install_copy "$name" "$script"
  start_saver "$work/$name" "" "$name"
  xdotool key space
  sleep 2
  stop_saver "$name"
done <<'CASES'
missing|none
exits_at_once|exit 0
crashes|kill -SEGV $$
claims_success|printf 1 >&3; exit 0
header_only|printf '\005\000\000\000' >&3; exit 0
too_long|printf '\377\377\377\377' >&3; head -c 4096 /dev/zero >&3; exit 0
wrong_password|printf '\004\000\000\000nope' >&3; head -c 1 <&3 >/dev/null; exit 0
near_miss|printf '\013\000\000\000Shimoyake 4' >&3; head -c 1 <&3 >/dev/null; exit 0
CASES

# 5. A stand-in that sends the right password: the component checks it
#    itself, so this one ends the saver.
install_copy sender "printf '\\013\\000\\000\\000Shimoyake 3' >&3; head -c 1 <&3 >/dev/null; exit 0"
start_saver "$work/sender" "" "sender"
xdotool key space
if exited_within 10 $app; then
  [ $RC = 0 ] || fail "sender: exit code $RC"
else
  fail "sender: a verified password did not end the saver"
  kill -KILL $app
  wait $app
fi

finish_counted "failing password prompts"
