#!/usr/bin/python3
"""Compares what the sequencer sends for every test MIDI file with what an
independent reader (mido) finds in it.

Usage: music_mido_compare.py MIDI_LOG_TOOL MIDI_DIR

For each file the tool prints "<ms> <tick> <bytes>" per message sent; the
song's messages (tick >= 0) must equal, message for message and tick for
tick, mido's channel and system exclusive messages with their absolute file
ticks in the sequencer's unit (1920 to the quarter note, truncated to a
whole tick), merged track by track within a tick. Allowed for, and nothing else, are the sequencer's own
rules:
- an escape event (F7) goes out as F7 and its raw bytes, where mido reports a
  system exclusive message;
- a track ends at its end-of-track event: later events go out only when they
  fall in the same tick;
- F1 to FE always carry two data bytes, so where mido gives such a message
  another length the two readings part: only the messages before it are
  compared, and that it goes out with its status;
- a header whose length field is not 6 is refused.
Files that mido refuses must be refused or played without a crash.
"""
import glob
import os
import subprocess
import sys

import mido

INTERNAL_TICKS_PER_QUARTER = 1920
TWO_DATA_BYTES = {0xF2}  # the only F1..FE status mido also reads with two data bytes


def run_tool(tool, path):
    result = subprocess.run([tool, path], capture_output=True, text=True, timeout=120)
    if result.returncode not in (0, 3):
        raise AssertionError(f"tool ended with {result.returncode}: {result.stderr.strip()}")
    sent = []
    for line in result.stdout.splitlines():
        if line == "refused":
            return None
        ms, tick, *data = line.split()
        if int(tick) >= 0:
            sent.append((int(tick), bytes(int(b, 16) for b in data)))
    return sent


def expected_messages(midi):
    """Returns (messages, cut): the (tick, forms) expected, forms being the
    byte strings accepted; cut is the status of an F1..FE message where the
    readings part, or None."""
    def internal(file_tick):
        return file_tick * INTERNAL_TICKS_PER_QUARTER // midi.ticks_per_beat

    events = []  # (tick, track, order, forms)
    cut = None
    for track_index, track in enumerate(midi.tracks):
        now = 0
        end_tick = None
        for order, msg in enumerate(track):
            now += msg.time
            if end_tick is not None and now != end_tick:
                break
            if msg.is_meta:
                if msg.type == "end_of_track" and end_tick is None:
                    end_tick = now
                continue
            raw = bytes(msg.bytes())
            if msg.type == "sysex":
                data = bytes(msg.data)
                forms = {raw, b"\xF7" + data, b"\xF7" + data + b"\xF7"}
            elif raw[0] >= 0xF1 and raw[0] not in TWO_DATA_BYTES:
                cut = (internal(now), track_index, order, raw[0])
                events.append(cut[:3] + ({"cut"},))
                break
            else:
                forms = {raw}
            events.append((internal(now), track_index, order, forms))
    events.sort(key=lambda e: (e[0], e[1], e[2]))
    return [(e[0], e[3]) for e in events], (cut[3] if cut else None)


def compare(path, sent, midi):
    """Returns the number of messages that matched, or what differed."""
    expected, cut_status = expected_messages(midi)
    for i, (tick, forms) in enumerate(expected):
        if "cut" in forms:
            if i >= len(sent) or sent[i][0] != tick or sent[i][1][0] != cut_status:
                return f"message {i}: expected status {cut_status:02X} at tick {tick}, got {sent[i] if i < len(sent) else 'nothing'}"
            return i
        if i >= len(sent):
            return f"message {i}: expected {[f.hex(' ') for f in forms]} at tick {tick}, got nothing"
        got_tick, got = sent[i]
        if got_tick != tick or got not in forms:
            return f"message {i}: expected {[f.hex(' ') for f in forms]} at tick {tick}, got {got.hex(' ')} at tick {got_tick}"
    if len(sent) != len(expected):
        return f"{len(sent)} messages sent, {len(expected)} expected"
    return len(expected)


def main():
    tool, midi_dir = sys.argv[1], sys.argv[2]
    files = sorted(glob.glob(os.path.join(midi_dir, "*.mid")))
    if not files:
        print(f"no MIDI files in {midi_dir}")
        return 1
    failures = 0
    compared = 0
    for path in files:
        name = os.path.basename(path)
        try:
            sent = run_tool(tool, path)
        except Exception as error:  # a crash or a hang
            print(f"FAIL {name}: {error}")
            failures += 1
            continue
        try:
            midi = mido.MidiFile(path)
        except Exception:
            print(f"ok   {name}: refused by mido; {'refused' if sent is None else 'played'} without a crash")
            continue
        with open(path, "rb") as f:
            header_length = int.from_bytes(f.read(8)[4:8], "big")
        if sent is None:
            if header_length != 6:
                print(f"ok   {name}: refused (header length {header_length})")
            else:
                print(f"FAIL {name}: refused, but mido reads it")
                failures += 1
            continue
        outcome = compare(path, sent, midi)
        compared += 1
        if isinstance(outcome, str):
            print(f"FAIL {name}: {outcome}")
            failures += 1
        else:
            print(f"ok   {name}: {outcome} messages match")
    print(f"{compared} files compared, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
