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
export HOME=$work XDG_CONFIG_HOME=$work/config SNOWLARK_LANGUAGE=en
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

# The lines in the user's language, in UTF-8 for the terminal, with the
# arguments put into them (the command line, paths) kept as given.
utf8() { iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1 || fail "$2: not valid UTF-8: $(head -c 200 "$1")"; }
SNOWLARK_LANGUAGE=en "$build/snowlark" --help >"$work/out" 2>&1
[ "$(head -n 1 "$work/out")" = "usage: snowlark [MODE] [SETTING...]" ] || fail "English --help starts '$(head -n 1 "$work/out")'"
SNOWLARK_LANGUAGE=ja "$build/snowlark" --help >"$work/out" 2>&1
grep -q "^使い方: snowlark \[モード\]" "$work/out" || fail "Japanese --help: $(head -c 200 "$work/out")"
utf8 "$work/out" "Japanese --help"
SNOWLARK_LANGUAGE=ja "$build/snowlark" --雪 >/dev/null 2>"$work/err"
grep -q -- "bad arguments: --雪$" "$work/err" && grep -q "^使い方:" "$work/err" || fail "Japanese bad argument: $(head -c 300 "$work/err")"
utf8 "$work/err" "Japanese bad argument"
home="$work/ユーザー"
mkdir "$home"
HOME=$home SNOWLARK_LANGUAGE=ja "$build/snowlark" --install-xscreensaver >"$work/out" 2>&1
grep -qF "snowlark: $home/.xscreensaver を変更しました: " "$work/out" && grep -qF "(新しいファイル)" "$work/out" ||
  fail "Japanese --install-xscreensaver: $(head -c 300 "$work/out")"
utf8 "$work/out" "Japanese --install-xscreensaver"
[ "$failures" = 0 ] && echo "--help, --version and bad arguments answered as expected"
exit $((failures > 0))
