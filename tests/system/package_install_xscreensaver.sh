#!/usr/bin/env bash
# snowlark --install-xscreensaver against the ~/.xscreensaver files a user
# may have: none, the minimal one it writes, the one xscreensaver-settings
# writes with every hack, one that already lists snowlark, and files it must
# leave alone (unreadable, a folder, not a resource file, a folder it cannot
# write to). A symbolic link is followed, and the file keeps its mode.
set -u
source "$(dirname "$0")/lib.sh"
written=$SOURCE/tests/system/data/xscreensaver-written
count_failures

entry=$'\t\t\t\tsnowlark --root\t\t\t\t    \\n'
minimal=$'programs:\t\t\t\t\t\t\t\t      \\\n'"$entry"$'\n'

# The cases that need a user whom permissions stop: root reads everything.
chmod 755 "$WORK"
as_user() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$HOME" "$@"
  else
    "$@"
  fi
}
own() { [ "$(id -u)" = 0 ] && chown -R 65534:65534 "$@"; return 0; }

# run CASE [as_user]: runs the switch in a fresh home set up by the caller.
run() {
  local who=${2:-}
  $who "$BUILD/snowlark" --install-xscreensaver >"$WORK/out" 2>"$WORK/err"
  RC=$?
}
fresh() { rm -rf "$HOME"; mkdir -p "$HOME"; }
state() { (cd "$HOME" && find . -printf '%p %y %m %s %i %T@\n' | sort && cat .xscreensaver 2>/dev/null) | md5sum; }

# 1. No file: a minimal one that lists the hack, and no backup.
fresh
run none
[ $RC = 0 ] || fail "none: exit code $RC"
[ "$(cat "$HOME/.xscreensaver"; echo .)" = "$minimal." ] || fail "none: the new file is $(cat -A "$HOME/.xscreensaver")"
[ -e "$HOME/.xscreensaver.bak" ] && fail "none: a backup of nothing"
grep -q "added" "$WORK/out" || fail "none: says $(cat "$WORK/out")"

# 2. The minimal file again: nothing is written, not even a backup.
before=$(state)
run minimal
[ $RC = 0 ] || fail "minimal: exit code $RC"
[ "$(state)" = "$before" ] || fail "minimal: the home folder changed"
grep -q "already" "$WORK/out" || fail "minimal: says $(cat "$WORK/out")"

# 3. The file xscreensaver-settings writes: the entry goes last in the
#    programs list, every other byte stays, the old file is the backup, the
#    mode is kept.
fresh
cp "$written" "$HOME/.xscreensaver"
chmod 600 "$HOME/.xscreensaver"
run written
[ $RC = 0 ] || fail "written: exit code $RC"
cmp -s "$written" "$HOME/.xscreensaver.bak" || fail "written: the backup differs from the old file"
[ "$(stat -c %a "$HOME/.xscreensaver")" = 600 ] || fail "written: mode $(stat -c %a "$HOME/.xscreensaver")"
python3 - "$written" "$HOME/.xscreensaver" "$entry" <<'PY' || fail "written: the file was not changed by one insertion after the last hack"
import sys
before, after, entry = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read(), sys.argv[3].encode()
last = b'squirtorus --root\t\t\t    \\n\\\n'
at = before.index(last) + len(last)
assert after == before[:at] + entry + b'\\\n' + before[at:], after[at - 40:at + 80]
PY

# 4. Run again on that result: already listed, nothing written.
before=$(state)
run listed
[ $RC = 0 ] || fail "listed: exit code $RC"
[ "$(state)" = "$before" ] || fail "listed: the home folder changed"

# 5. Through a symbolic link, as a dot-file repository keeps it: the link
#    stays and the file it names is replaced.
fresh
mkdir "$HOME/dotfiles"
printf 'mode:\tone\n' > "$HOME/dotfiles/xscreensaver"
ln -s dotfiles/xscreensaver "$HOME/.xscreensaver"
run symlink
[ $RC = 0 ] || fail "symlink: exit code $RC"
[ -L "$HOME/.xscreensaver" ] || fail "symlink: the link was replaced by a file"
[ "$(cat "$HOME/dotfiles/xscreensaver"; echo .)" = $'mode:\tone\n'"$minimal." ] || fail "symlink: the target is $(cat -A "$HOME/dotfiles/xscreensaver")"

# 6. Files that must be left alone: a clear message, exit code 1, no change.
refused() {  # case name, who
  local before
  before=$(state)
  run "$1" "${2:-}"
  [ $RC = 1 ] || fail "$1: exit code $RC"
  [ "$(state)" = "$before" ] || fail "$1: the home folder changed"
  grep -q "^snowlark: .*\.xscreensaver.*nothing was changed" "$WORK/err" || fail "$1: says \"$(cat "$WORK/err")\""
  [ -s "$WORK/out" ] && fail "$1: wrote to standard output"
}
fresh
printf 'mode:\tone\nthis line is no resource\n' > "$HOME/.xscreensaver"
refused "not resources"
fresh
printf 'mode:\tone\n\0\n' > "$HOME/.xscreensaver"
refused "NUL byte"
fresh
mkdir "$HOME/.xscreensaver"
refused "a folder"
fresh
printf 'mode:\tone\n' > "$HOME/.xscreensaver"
chmod 000 "$HOME/.xscreensaver"
own "$HOME"
refused "unreadable" as_user
fresh
printf 'mode:\tone\n' > "$HOME/.xscreensaver"
own "$HOME"
chmod 555 "$HOME"
refused "read-only home" as_user
chmod 755 "$HOME"

[ $failures = 0 ] || exit 1
echo "ok"
