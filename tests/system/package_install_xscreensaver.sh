#!/usr/bin/env bash
# snowlark --install-xscreensaver against the ~/.xscreensaver files a user
# may have: none, the minimal one it writes, the ones xscreensaver-settings
# writes with every hack in each mode, one that already selects snowlark,
# and files it must leave alone (unreadable, a folder, not a resource file,
# a folder it cannot write to, a link into a sticky shared folder, a file
# another program keeps writing). A symbolic link is followed, the file
# keeps its mode, and an editor saving in place is waited for.
set -u
source "$(dirname "$0")/lib.sh"
# The lines checked below are the English ones.
export SNOWLARK_LANGUAGE=en
written=$SOURCE/tests/system/data/xscreensaver-written
count_failures

entry=$'\t\t\t\tsnowlark --root\t\t\t\t    \\n'
block=$'programs:\t\t\t\t\t\t\t\t      \\\n'"$entry"$'\n'
minimal=$'mode:\t\tone\nselected:\t0\n'"$block"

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
grep -q "changed .*listed snowlark --root as program 0" "$WORK/out" || fail "none: says $(cat "$WORK/out")"

# 2. The minimal file again: nothing is written, not even a backup.
before=$(state)
run minimal
[ $RC = 0 ] || fail "minimal: exit code $RC"
[ "$(state)" = "$before" ] || fail "minimal: the home folder changed"
grep -q "already" "$WORK/out" || fail "minimal: says $(cat "$WORK/out")"

# 3. The file xscreensaver-settings writes, with the system's hacks merged
#    in, in random mode, in one mode with another hack selected, and blank
#    only: the entry goes last in the programs list, mode and selected are
#    set to it, every other byte stays, the old file is the backup, the
#    file's mode is kept, and one line on stdout says so.
for variant in random "one 7" "blank 0"; do
  set -- $variant
  fresh
  sed -e "s/^mode:\t\trandom\$/mode:\t\t$1/" -e "s/^selected:\t-1\$/selected:\t${2:--1}/" "$written" > "$HOME/.xscreensaver"
  cp "$HOME/.xscreensaver" "$WORK/before"
  chmod 600 "$HOME/.xscreensaver"
  run "written $1"
  [ $RC = 0 ] || fail "written $1: exit code $RC"
  cmp -s "$WORK/before" "$HOME/.xscreensaver.bak" || fail "written $1: the backup differs from the old file"
  [ "$(stat -c %a "$HOME/.xscreensaver")" = 600 ] || fail "written $1: mode $(stat -c %a "$HOME/.xscreensaver")"
  said="listed snowlark --root as program [0-9]*, mode: one (was $1), selected: [0-9]* (was ${2:--1})"
  [ "$1" = one ] && said="listed snowlark --root as program [0-9]*, selected: [0-9]* (was 7)"
  [ "$(wc -l < "$WORK/out")" = 1 ] && grep -q "^snowlark: changed .*: $said; the old file is kept" "$WORK/out" \
    || fail "written $1: says $(cat "$WORK/out")"
  python3 - "$WORK/before" "$HOME/.xscreensaver" "$entry" "$1" <<'PY' || fail "written $1: not the file with mode one, the new index and one entry inserted after the last hack"
import sys
before, after, entry, mode = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read(), sys.argv[3].encode(), sys.argv[4]
# xscreensaver writes each entry's end as "\n\" on a line of its own, wrapped ones continued by a bare "\".
block = before[before.index(b'programs:'):before.index(b'\n\n', before.index(b'programs:'))]
index = sum(1 for line in block.split(b'\n') if line.rstrip().endswith(b'\\n\\'))
last = b'squirtorus --root\t\t\t    \\n\\\n'
at = before.index(last) + len(last)
expected = before[:at] + entry + b'\\\n' + before[at:]
lines = expected.split(b'\n')
lines = [b'mode:\t\tone' if l.startswith(b'mode:') else b'selected:\t%d' % index if l.startswith(b'selected:') else l
         for l in lines]
expected = b'\n'.join(lines)
assert after == expected, (index, after[at - 40:at + 80])
PY
done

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
[ "$(cat "$HOME/dotfiles/xscreensaver"; echo .)" = $'mode:\tone\nselected:\t0\n'"$block." ] || fail "symlink: the target is $(cat -A "$HOME/dotfiles/xscreensaver")"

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

# 7. A link into a sticky folder everyone may write to, naming a file of the
#    user's own or of another user: refused, and nothing is left in that
#    folder (no backup, no temporary file).
shared=$(mktemp -d)
chmod 1777 "$shared"
owners=$(id -u)
[ "$(id -u)" = 0 ] && owners="65534 0"
for owner in $owners; do
  rm -f "$shared"/* "$shared"/.[!.]*
  printf 'mode:\tone\n' > "$shared/xscreensaver"
  chmod 666 "$shared/xscreensaver"
  chown "$owner" "$shared/xscreensaver"
  fresh
  ln -s "$shared/xscreensaver" "$HOME/.xscreensaver"
  own "$HOME"
  listing=$(ls -a "$shared"; cat "$shared/xscreensaver")
  refused "a link into a sticky folder, file of uid $owner" as_user
  [ "$(ls -a "$shared"; cat "$shared/xscreensaver")" = "$listing" ] \
    || fail "sticky folder, file of uid $owner: left $(ls -a "$shared" | tr '\n' ' ')"
done
rm -rf "$shared"

# 8. An editor saving in place truncates the file and writes it 0.3 s
#    later: a run in that gap works on the saved file, and the backup is
#    that file, never the empty one.
editor() {  # file, seconds between truncating and writing, ready flag
  python3 - "$@" <<'PY'
import sys, time, os
path, pause, ready = sys.argv[1], float(sys.argv[2]), sys.argv[3]
content = open(path, 'rb').read()
with open(path, 'r+b') as f:
    f.truncate(0)
    f.flush()
    open(ready, 'w').close()
    time.sleep(pause)
    f.write(content)
PY
}
fresh
cp "$written" "$HOME/.xscreensaver"
rm -f "$WORK/ready"
editor "$HOME/.xscreensaver" 0.3 "$WORK/ready" & saving=$!
for i in $(seq 50); do [ -e "$WORK/ready" ] && break; sleep 0.02; done
run "saved in place"
wait $saving
[ $RC = 0 ] || fail "saved in place: exit code $RC: $(cat "$WORK/err")"
cmp -s "$written" "$HOME/.xscreensaver.bak" || fail "saved in place: the backup is not the saved file ($(stat -c %s "$HOME/.xscreensaver.bak") bytes)"
grep -q "squirtorus" "$HOME/.xscreensaver" && grep -qF "$entry" "$HOME/.xscreensaver" \
  || fail "saved in place: the editor's save was lost: $(head -c 200 "$HOME/.xscreensaver")"

# 9. A file another program keeps writing: refused after a few seconds,
#    with no backup and the file left to that program.
fresh
cp "$written" "$HOME/.xscreensaver"
rm -f "$WORK/ready"
python3 - "$HOME/.xscreensaver" "$WORK/ready" <<'PY' & writing=$!
import sys, time
with open(sys.argv[1], 'ab') as f:
    for i in range(200):
        f.write(b'! %d\n' % i)
        f.flush()
        if i == 2:
            open(sys.argv[2], 'w').close()
        time.sleep(0.05)
PY
for i in $(seq 100); do [ -e "$WORK/ready" ] && break; sleep 0.05; done
inode=$(stat -c %i "$HOME/.xscreensaver")
run "kept writing"
kill $writing 2>/dev/null; wait $writing 2>/dev/null
[ $RC = 1 ] || fail "kept writing: exit code $RC"
grep -q "is being written by another program; nothing was changed" "$WORK/err" || fail "kept writing: says $(cat "$WORK/err")"
[ -e "$HOME/.xscreensaver.bak" ] && fail "kept writing: a backup was written"
[ "$(stat -c %i "$HOME/.xscreensaver")" = "$inode" ] || fail "kept writing: the file was replaced"
grep -qF "$entry" "$HOME/.xscreensaver" && fail "kept writing: the entry was added"

[ $failures = 0 ] || exit 1
echo "ok"
