#!/usr/bin/env bash
# Kills a process that keeps rewriting one value of the settings store, at
# random moments, and checks that the value left behind is always one that was
# written whole.
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config
writer=$build/tests/store_writer

values=0
for round in $(seq 1 40); do
  "$writer" write &
  pid=$!
  sleep "0.0$((RANDOM % 9 + 1))"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  if ! result=$("$writer" check); then
    echo "round $round: $result"
    exit 1
  fi
  case $result in value*) values=$((values + 1)) ;; esac
done
echo "40 kills, $values with a stored value, none torn"
[ "$values" -gt 0 ] || { echo "the writer never stored anything"; exit 1; }
# Only the owner may read the store.
mode=$(stat -c %a "$XDG_CONFIG_HOME/snowlark/registry/HKEY_USERS/.Default/ScreenSaver/StoreTest/value.value")
[ "$mode" = 600 ] || { echo "value file mode $mode"; exit 1; }
exit 0
