#!/usr/bin/env bash
# The Debian package made from the install rules: lintian finds no error, the
# desktop entries validate, the control fields name what the program needs at
# run time, it holds exactly what `cmake --install --prefix /usr` installs,
# and unpacked into a bare folder the programs there find their password
# components through the links the hosts start them by.
set -u
source "$(dirname "$0")/lib.sh"
count_failures

# 1. The package, from this build.
mkdir -p "$WORK/pkg"
(cd "$BUILD" && cpack -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; exit 1; }
deb=$(ls "$WORK"/pkg/snowlark_*.deb)
[ "$(basename "$deb")" = "snowlark_1.01-1_$(dpkg --print-architecture).deb" ] || fail "package named $(basename "$deb")"

# 2. lintian: no errors. Its warnings are printed for the record.
lintian "$deb" >"$WORK/lintian.log" 2>&1
grep -v "running with root privileges" "$WORK/lintian.log"
grep -q "^E:" "$WORK/lintian.log" && fail "lintian reports errors"

# 3. Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Version)" = 1.01-1 ] || fail "version $(field Version)"
for need in timgm6mb-soundfont fonts-ipafont-gothic fonts-ipafont-mincho libsdl2-2.0-0 libfluidsynth3 libgtk-3-0 libcrypt1; do
  field Depends | tr ',' '\n' | grep -q "^ *$need\b" || fail "Depends lacks $need: $(field Depends)"
done
for host in xscreensaver xsecurelock; do
  field Depends | grep -q "$host" && fail "Depends names the host $host"
  field Recommends | grep -q "$host" || field Suggests | grep -q "$host" || fail "neither Recommends nor Suggests names $host"
done

# 4. The same files as the install rules put under /usr.
DESTDIR="$WORK/destdir" cmake --install "$BUILD" --prefix /usr >/dev/null || fail "cmake --install failed"
listing() { (cd "$1" && find . -mindepth 1 \( -type l -printf '%p -> %l\n' \) -o \( ! -type l -printf '%p %y\n' \) | sort); }
mkdir -p "$WORK/root"
dpkg-deb -x "$deb" "$WORK/root"
diff <(listing "$WORK/destdir") <(listing "$WORK/root") || fail "the package and cmake --install differ"

# 5. Every file where the hosts look for it.
expected=(
  "usr/bin/snowlark-record f"
  "usr/bin/snowlark -> ../libexec/snowlark/snowlark"
  "usr/libexec/snowlark/snowlark f"
  "usr/libexec/snowlark/lib/snowlark-saver.so f"
  "usr/libexec/snowlark/lib/snowlark-gtk.so f"
  "usr/libexec/snowlark/lib/snowlark-music.so f"
  "usr/libexec/snowlark/lib/snowlark-layers.so f"
  "usr/libexec/snowlark/lib/snowlark-password.so f"
  "usr/libexec/snowlark/lib/snowlark-mpr.so f"
  "usr/libexec/snowlark/lib/snowlark-prompt f"
  "usr/libexec/xscreensaver/snowlark -> ../snowlark/snowlark"
  "usr/libexec/xsecurelock/saver_snowlark f"
  "usr/share/xscreensaver/config/snowlark.xml f"
  "usr/share/applications/screensavers/snowlark.desktop f"
  "usr/share/applications/snowlark.desktop f"
  "usr/share/icons/hicolor/16x16/apps/snowlark.png f"
  "usr/share/icons/hicolor/32x32/apps/snowlark.png f"
  "usr/share/icons/hicolor/64x64/apps/snowlark.png f"
  "usr/share/man/man6/snowlark.6.gz f"
  "usr/share/man/man1/snowlark-record.1.gz f"
  "usr/share/doc/snowlark/copyright f"
  "usr/share/doc/snowlark/changelog.Debian.gz f"
)
for want in "${expected[@]}"; do
  listing "$WORK/root" | grep -qxF "./$want" || fail "missing: $want"
done
for size in 16 32 64; do
  identify -format '%wx%h' "$WORK/root/usr/share/icons/hicolor/${size}x$size/apps/snowlark.png" | grep -qx "${size}x$size" \
    || fail "the ${size}x$size icon has another size"
done
[ -x "$WORK/root/usr/libexec/xsecurelock/saver_snowlark" ] || fail "the xsecurelock script is not executable"

# 6. The hosts' files: both desktop entries validate, the hack entry runs
#    the hack with --root, the xscreensaver entry parses and has the switches.
for entry in applications/snowlark.desktop applications/screensavers/snowlark.desktop; do
  desktop-file-validate "$WORK/root/usr/share/$entry" || fail "$entry does not validate"
done
grep -qx "Exec=/usr/libexec/xscreensaver/snowlark --root" "$WORK/root/usr/share/applications/screensavers/snowlark.desktop" \
  || fail "the screensaver entry does not run the hack with --root"
grep -qx "Exec=snowlark /c" "$WORK/root/usr/share/applications/snowlark.desktop" || fail "the settings entry does not run /c"
grep -q '^exec /usr/libexec/xscreensaver/snowlark --root' "$WORK/root/usr/libexec/xsecurelock/saver_snowlark" \
  || fail "the xsecurelock script does not run the hack"
python3 - "$WORK/root/usr/share/xscreensaver/config/snowlark.xml" <<'PY' || fail "snowlark.xml"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == 'screensaver' and root.get('name') == 'snowlark', root.attrib
assert [c.get('arg') for c in root.iter('command')] == ['--root']
args = sorted(o.get('arg-set') for o in root.iter('option') if o.get('arg-set'))
assert args == sorted(['--characters', '--no-characters', '--background 0', '--background 1', '--background 2',
                       '--music', '--no-music']), args
description = root.find('_description').text.strip()
for told in ('railway station', 'snow', 'carol', 'Characters:', 'Background:', 'Music:'):
    assert told in description, told
import re
assert re.fullmatch(r'Written by [^;\n]+; 20\d\d\.', description.split('\n')[-1]), description.split('\n')[-1]
PY
# The copyright file is machine-readable: every file under the Expat
# licence, whose text is the project's LICENSE, and the song's tune named as
# in the public domain.
python3 - "$WORK/root/usr/share/doc/snowlark/copyright" "$SOURCE/LICENSE" <<'PY' || fail "the copyright file"
import re, sys
text = open(sys.argv[1]).read()
paragraphs = []
for block in re.split(r'\n\s*\n', text.strip()):
    fields, key = {}, None
    for line in block.split('\n'):
        if line[:1] in (' ', '\t'):
            fields[key] += '\n' + line[1:]
        else:
            key, _, value = line.partition(':')
            fields[key] = value.strip()
    paragraphs.append(fields)
head = paragraphs[0]
assert head['Format'] == 'https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/', head
files = {p['Files']: p for p in paragraphs if 'Files' in p}
assert files['*']['License'] == 'Expat' and files['*']['Copyright'], files['*']
song = [p for f, p in files.items() if 'resources/song.mid' in f.split()]
assert song and 'public domain' in song[0]['Comment'].replace('\n', ' '), song
licences = [p['License'] for p in paragraphs if 'Files' not in p and 'License' in p]
assert len(licences) == 1 and licences[0].split('\n')[0] == 'Expat', licences
body = '\n'.join('' if l == '.' else l for l in licences[0].split('\n')[1:])
permission = open(sys.argv[2]).read()
assert body.strip() == permission[permission.index('Permission is hereby granted'):].strip()
for p in paragraphs:
    assert p.get('License', 'Expat').split('\n')[0] == 'Expat', p
PY
for page in man6/snowlark.6.gz man1/snowlark-record.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$WORK/root/usr/share/man/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done

# 7. Unpacked in a bare folder, started through each link: the password
#    change's component is found beside the real program.
start_display 800 600
for start in usr/bin/snowlark usr/libexec/xscreensaver/snowlark; do
  rm -rf "$XDG_CONFIG_HOME/snowlark"
  "$WORK/root/$start" /a & app=$!; PIDS+=($app)
  wait_window "パスワードの変更" >/dev/null || fail "$start /a: no password dialog from the unpacked component"
  kill -TERM $app
  exited_within 5 $app || fail "$start /a outlived SIGTERM"
done

# 8. The unpacked hack in a host's window, started as xscreensaver starts
#    it: the scene fills the window and moves, it dies by SIGTERM.
exec 8> >("$BUILD/tests/x11_host_window" 320 240 > "$WORK/host.id")
for i in $(seq 50); do [ -s "$WORK/host.id" ] && break; sleep 0.1; done
host=$(cat "$WORK/host.id")
[ -n "$host" ] || fail "no host window"
"$WORK/root/usr/libexec/xscreensaver/snowlark" --root --window-id "$(printf '0x%x' "$host")" --no-music 8>&- \
  2>"$WORK/hack.err" & hack=$!; PIDS+=($hack)
sleep 3
import -window root -crop 320x240+20+20 +repage "$WORK/hack1.png"
sleep 1
import -window root -crop 320x240+20+20 +repage "$WORK/hack2.png"
kill -0 $hack 2>/dev/null || fail "the hack ended by itself: $(cat "$WORK/hack.err")"
for at in "2 2" "317 2" "2 237" "317 237" "160 120"; do
  [ "$(pixel "$WORK/hack1.png" $at)" != "255 255 255" ] || fail "the host's background still shows at $at"
done
moved=$(compare -metric AE "$WORK/hack1.png" "$WORK/hack2.png" null: 2>&1)
[ "${moved%% *}" -gt 50 ] 2>/dev/null || fail "the scene did not move (${moved} pixels changed)"
kill -TERM $hack
exited_within 2 $hack || fail "the hack outlived SIGTERM"
killed_by TERM || fail "the hack exited with ${RC:-?} after SIGTERM, not by the signal"
exec 8>&-

[ $failures = 0 ] || exit 1
echo "ok"
