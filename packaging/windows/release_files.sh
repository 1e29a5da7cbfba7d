#!/usr/bin/env bash
# Makes the Windows release files around a built snowlark.scr:
#   OUT/snowlark-VERSION-setup.exe         the setup program (NSIS)
#   OUT/snowlark-VERSION-windows-x64.zip   the saver, README.txt and LICENSE.txt
# and prints their paths.
# usage: release_files.sh SNOWLARK_SCR OUT VERSION
set -euo pipefail
scr=$(realpath "$1")
out=$(realpath "$2")
version=$3
here=$(dirname "$(realpath "$0")")
source=$(realpath "$here/../..")

setup=$out/snowlark-$version-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSCR="$scr" -DICON="$source/resources/icon.ico" \
    -DLICENSE="$source/LICENSE" -DOUTFILE="$setup" "$here/snowlark.nsi" >/dev/null
echo "$setup"

zipfile=$out/snowlark-$version-windows-x64.zip
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$scr" "$stage/snowlark.scr"
cp "$here/README.txt" "$stage/README.txt"
cp "$source/LICENSE" "$stage/LICENSE.txt"
rm -f "$zipfile"
(cd "$stage" && zip -q -X "$zipfile" snowlark.scr README.txt LICENSE.txt)
echo "$zipfile"
