#!/usr/bin/env bash
# Both programs answer --help with the usage on standard output and
# --version with their name and version, exit code 0, with or without a
# display; a bad argument puts the usage on standard error, exit code 2.
# Arguments: build directory, source directory.
set -uo pipefail
build=$(cd "$1" && pwd)
version=$(sed -n 's/^set(SNOWLARK_VERSION \([0-9.]*\)).*/\1/p' "$2/CMakeLists.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ -n "$version" ] || fail "no version in CMakeLists.txt"

# program | arguments | exit code | standard output starts | standard error holds
while IFS='|' read -r program args code out err; do
  [ -n "$program" ] || continue
  got=0
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$build/$program" $args >"$work/out" 2>"$work/err" || got=$?
  what="$program $args"
  [ "$got" -eq "$code" ] || fail "$what: exit code $got, not $code: $(head -c 300 "$work/err")"
  if [ -n "$out" ]; then
    [ "$(head -n 1 "$work/out")" = "${out/VERSION/$version}" ] || fail "$what: standard output starts '$(head -n 1 "$work/out")'"
  else
    [ ! -s "$work/out" ] || fail "$what: wrote to standard output: $(head -c 200 "$work/out")"
  fi
  if [ -n "$err" ]; then
    grep -q -- "$err" "$work/err" || fail "$what: standard error lacks '$err': $(head -c 300 "$work/err")"
  else
    [ ! -s "$work/err" ] || fail "$what: wrote to standard error: $(head -c 200 "$work/err")"
  fi
done <<'CASES'
snowlark|--help|0|usage: snowlark [MODE] [SETTING...]|
snowlark|/s --help|0|usage: snowlark [MODE] [SETTING...]|
snowlark|--version|0|snowlark VERSION|
snowlark|--frobnicate|2||usage: snowlark
snowlark|/x|2||usage: snowlark
snowlark|--root --background 9|2||usage: snowlark
snowlark-record|--help|0|usage: snowlark-record [--seed N] [--frames N] [--settings C,B,M] [--every K] [--out DIR]|
snowlark-record|--frames 5 --version|0|snowlark-record VERSION|
snowlark-record|--frobnicate|2||usage: snowlark-record
snowlark-record|--frames|2||usage: snowlark-record
CASES

# The usage names every mode and host word.
"$build/snowlark" --help >"$work/out" 2>/dev/null
for word in /s /p /c /a --root --window-id --install-xscreensaver --version; do
  grep -q -- "$word" "$work/out" || fail "the usage does not mention $word"
done
[ "$failures" = 0 ] && echo "--help, --version and bad arguments answered as expected"
exit $((failures > 0))
