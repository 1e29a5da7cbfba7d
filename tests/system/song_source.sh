#!/usr/bin/env bash
# The song is generated from its score: tools/make_song.py must rebuild
# resources/song.mid byte for byte from tools/song/arrangement.py, so that the
# committed file is the one its source describes.
# Usage: song_source.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$src/tools/make_song.py" "$work/song.mid" >/dev/null
if ! cmp -s "$work/song.mid" "$src/resources/song.mid"; then
    echo "FAIL resources/song.mid differs from what tools/make_song.py writes: run tools/make_song.py" >&2
    exit 1
fi
echo "ok resources/song.mid matches its score"
