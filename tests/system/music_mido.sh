#!/usr/bin/env bash
# The sequencer's messages for every test MIDI file against mido's reading.
# Arguments: build directory, source directory.
set -euo pipefail
build=$1
source=$2
exec /usr/bin/python3 "$source/tests/system/music_mido_compare.py" "$build/tools/snowlark_midi_log" \
  "$source/../shared/testdata/midi"
