#!/usr/bin/env bash
# --song takes only a regular file of a sane size that the sequencer loads.
# Anything else is a bad argument: a message, exit code 2 and nothing written,
# at once: a FIFO without a writer must not hold the run, and an endless
# device must not be read into memory.
# Arguments: build directory, source directory.
set -euo pipefail
record=$1/snowlark-record
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/run" "$work/songs" "$work/songs/folder"
s=$work/songs
mkfifo "$s/fifo"
: >"$s/empty.mid"
echo "not a song" >"$s/text.mid"
head -c 30 "$source_dir/resources/song.mid" >"$s/cut.mid"           # the header and a track cut short
printf 'MThd\0\0\0\6\0\1\0\0\1\340' >"$s/no-tracks.mid"              # a header that announces no track
cp "$source_dir/resources/song.mid" "$s/huge.mid" && truncate -s 64M "$s/huge.mid"  # a real song padded to 64 MB
ln -s "$s/fifo" "$s/link-to-fifo.mid"
outputs=(--frames 5 --out "$work/run/frames" --audio "$work/run/a.wav" --midi-log "$work/run/m.log")

# song | what the message says of it, where that matters
while IFS='|' read -r song says; do
  code=0
  # The limits keep a reader without bounds from taking the machine down.
  ( ulimit -v 2000000; exec timeout 30 "$record" "${outputs[@]}" --song "$song" ) \
    >"$work/stdout" 2>"$work/stderr" || code=$?
  [ "$code" -ne 124 ] || fail "--song $song: still running after 30 s"
  [ "$code" -eq 2 ] || fail "--song $song: exit code $code, expected 2: $(head -c 300 "$work/stderr")"
  grep -q "^snowlark-record: --song .*$(basename "$song")" "$work/stderr" ||
    fail "--song $song: the message does not name the song: $(cat "$work/stderr")"
  [ -z "$says" ] || grep -q -- "$says" "$work/stderr" || fail "--song $song: the message does not say \"$says\": $(cat "$work/stderr")"
  [ -z "$(ls -A "$work/run")" ] || fail "--song $song: wrote $(ls -A "$work/run")"
  echo "--song $song: $(head -n 1 "$work/stderr")"
done <<CASES
/dev/zero
/dev/null
$s/fifo
$s/link-to-fifo.mid
$s/folder
$s/empty.mid|is empty
/proc/self/status|is not a regular file of known size
$s/text.mid
$s/cut.mid
$s/no-tracks.mid
$s/huge.mid
$s/missing.mid
CASES

# A good song file still plays: given the built-in song by name, the MIDI log
# is the built-in one's.
"$record" --seed 5 --frames 120 --midi-log "$work/builtin.log" >/dev/null
"$record" --seed 5 --frames 120 --midi-log "$work/given.log" --song "$source_dir/resources/song.mid" >/dev/null ||
  fail "the built-in song given by name was refused"
[ -s "$work/builtin.log" ] || fail "no MIDI messages in 6 s of the built-in song"
cmp -s "$work/builtin.log" "$work/given.log" || fail "the song given by name plays otherwise than the built-in one"
echo "the built-in song by name: the same $(wc -l <"$work/given.log") MIDI messages"
