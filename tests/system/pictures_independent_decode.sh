#!/usr/bin/env bash
# Decodes every run-length picture of resources/ with the program's own
# decoder and with PIL's, and requires the same pixels from both (compared in
# the 5-5-5 colour the saver shows). Usage: pictures_independent_decode.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
dump=$build/tools/snowlark_bmp_dump
if [ ! -x "$dump" ]; then
    echo "missing $dump: build the snowlark_bmp_dump target" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for name in station1 station2 preview; do
    bmp=$src/resources/$name.bmp
    if ! "$dump" "$bmp" "$work/$name.ppm"; then
        echo "FAIL $name: our decoder did not decode the whole picture" >&2
        status=1
        continue
    fi
    /usr/bin/python3 - "$bmp" "$work/$name.ppm" <<'PY' || status=1
import sys
from PIL import Image

bmp_path, ppm_path = sys.argv[1], sys.argv[2]
theirs = Image.open(bmp_path)
if theirs.info.get("compression") != 1:
    sys.exit("FAIL %s: PIL does not see a BI_RLE8 picture" % bmp_path)
theirs = theirs.convert("RGB")
ours = Image.open(ppm_path).convert("RGB")
if theirs.size != ours.size:
    sys.exit("FAIL %s: sizes %s and %s" % (bmp_path, theirs.size, ours.size))


def widened(v):
    q = v >> 3
    return (q << 3) | (q >> 2)


table = bytes(widened(v) for v in range(256))
expected = theirs.tobytes().translate(table)
got = ours.tobytes()
if expected != got:
    first = next(i for i in range(len(got)) if got[i] != expected[i]) // 3
    w = theirs.size[0]
    sys.exit("FAIL %s: first different pixel at (%d, %d): PIL %s, ours %s" % (
        bmp_path, first % w, first // w, tuple(expected[3 * first:3 * first + 3]), tuple(got[3 * first:3 * first + 3])))
print("ok %s %dx%d" % (bmp_path, theirs.size[0], theirs.size[1]))
PY
done
exit $status
