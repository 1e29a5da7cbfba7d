#!/usr/bin/python3
"""Writes the background song, resources/song.mid, from tools/song/arrangement.py.

The file is a Standard MIDI File of format 1 with division 480 and ten tracks:
track 0 holds the tempo (and the time and key signatures), tracks 1 to 9 one
part each. Every part opens at time 0 with its channel volume (controller 7),
pan, reverb and chorus sends and its program, so that each pass of the loop
sets the synthesiser up again. Every note ends before the track does, and all
tracks end together on the final bar line, so the player's loop has no seam.

Channel messages always carry their status byte: after a meta event the
player would read a running-status data byte as another meta event.

Usage: tools/make_song.py [OUTPUT]   (default: resources/song.mid beside tools/)
"""
import os
import struct
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from song import arrangement  # noqa: E402

TRACK_COUNT = 10


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def meta(kind, data):
    return bytes([0xFF, kind]) + var_len(len(data)) + data


def chunk(events, end):
    """Track chunk from (tick, order, bytes) events, closed by end of track at `end`."""
    data = bytearray()
    now = 0
    for tick, _, message in sorted(events, key=lambda e: (e[0], e[1])):
        if tick > end:
            raise ValueError("event at %d after the end %d" % (tick, end))
        data += var_len(tick - now) + message
        now = tick
    data += var_len(end - now) + meta(0x2F, b"")
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def tempo_track(song):
    micros = 60000000 // song["tempo_bpm"]
    if 60000000 // micros != song["tempo_bpm"]:
        raise ValueError("tempo does not come back as whole beats a minute")
    events = [
        (0, 0, meta(0x03, b"Snowlark")),
        (0, 1, meta(0x01, song["title"].encode("ascii"))),
        (0, 2, meta(0x58, bytes([4, 2, 24, 8]))),      # 4/4
        (0, 3, meta(0x59, bytes([0xFF, 0]))),          # F major: one flat
        (0, 4, meta(0x51, micros.to_bytes(3, "big"))),
    ]
    return chunk(events, song["length"])


def part_track(part, end):
    ch = part.channel
    events = [
        (0, 0, meta(0x03, part.name.encode("ascii"))),
        (0, 1, bytes([0xB0 | ch, 7, part.volume])),
        (0, 2, bytes([0xB0 | ch, 10, part.pan])),
        (0, 3, bytes([0xB0 | ch, 91, part.reverb])),
        (0, 4, bytes([0xB0 | ch, 93, part.chorus])),
        (0, 5, bytes([0xC0 | ch, part.program])),
    ]
    # A note of the same pitch that starts while one sounds would be cut by the
    # first one's note-off: shorten the first to end where the second begins.
    notes = sorted(part.notes)
    last = {}
    fixed = []
    for start, length, pitch, velocity in notes:
        if pitch in last:
            i = last[pitch]
            s0, l0, p0, v0 = fixed[i]
            if s0 + l0 > start:
                fixed[i] = (s0, start - s0, p0, v0)
        last[pitch] = len(fixed)
        fixed.append((start, length, pitch, velocity))
    for start, length, pitch, velocity in fixed:
        stop = min(start + length, end)
        if length <= 0 or stop <= start:
            raise ValueError("%s: empty note %d at %d" % (part.name, pitch, start))
        # Note-offs go before note-ons and set-up at the same tick.
        events.append((start, 20, bytes([0x90 | ch, pitch, velocity])))
        events.append((stop, 10, bytes([0x80 | ch, pitch, 0])))
    return chunk(events, end)


def render(song):
    if song["length"] % arrangement.BAR:
        raise ValueError("the song must end on a bar line")
    tracks = [tempo_track(song)] + [part_track(p, song["length"]) for p in song["parts"]]
    if len(tracks) != TRACK_COUNT:
        raise ValueError("expected %d tracks, have %d" % (TRACK_COUNT, len(tracks)))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, TRACK_COUNT, song["division"])
    return header + b"".join(tracks)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "resources", "song.mid"))
    data = render(arrangement.build())
    with open(out, "wb") as f:
        f.write(data)
    print("%s: %d bytes" % (out, len(data)))


if __name__ == "__main__":
    main()
