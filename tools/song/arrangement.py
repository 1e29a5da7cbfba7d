"""The background song: "Deck the Halls" in an arrangement of our own.

The tune is the traditional Welsh air "Nos Galan" (printed in Edward Jones's
"Musical and Poetical Relicks of the Welsh Bards", 1794; the English carol
form with its "fa la la" refrains, as sung today, was printed with Thomas
Oliphant's words in 1862). Everything here past the melody line -- the
chords, the form, the parts and the voicing -- is ours.

Form, in F major, 4/4 at 100 crotchets a minute (60 bars, 2 min 24 s):
  intro 4 bars    the carol's last line on celesta, tubular bell on the one
  verse 1 16 bars celesta tune over soft strings, bass in minims
  verse 2 16 bars flute tune, harp arpeggios, walking bass, sleigh bells
  bridge 4 bars   pealing tubular bells, choir and strings build up
  verse 3 16 bars flute tune with a horn line a third below, soft kit
  outro 4 bars    the "fa la la" echoed on celesta, ending on C7 so that the
                  loop falls back onto the intro's F chord

Notes are written as text: a pitch name with octave (c4 is middle C, MIDI
60; "bb4" is B flat, "f#4" F sharp) or "r" for a rest, then ":n" for the
length in quavers (default 2, a crotchet). Chords are one symbol per beat,
"." holding the chord before. `build()` turns the score into note lists;
tools/make_song.py writes them as the Standard MIDI File.
"""

DIVISION = 480          # file ticks per crotchet
BAR = 4 * DIVISION      # 4/4
QUAVER = DIVISION // 2
TEMPO_BPM = 100         # divides evenly into the player's 10 ms timer steps

# --- The tune ----------------------------------------------------------------

VERSE_TUNE = [
    "c5:3 bb4:1 a4 g4",            # Deck the halls with
    "f4 g4 a4 f4",                 # boughs of holly,
    "g4:1 a4:1 bb4:1 g4:1 a4:3 g4:1",  # fa la la la la, la
    "f4 e4 f4:4",                  # la la la
    "c5:3 bb4:1 a4 g4",            # 'Tis the season
    "f4 g4 a4 f4",                 # to be jolly,
    "g4:1 a4:1 bb4:1 g4:1 a4:3 g4:1",
    "f4 e4 f4:4",
    "g4:3 a4:1 bb4 g4",            # Don we now our
    "a4:3 bb4:1 c5 g4",            # gay apparel,
    "a4:1 bb4:1 c5 d5:1 e5:1 f5",  # fa la la, la la la,
    "e5 d5 c5:4",                  # la la la
    "c5:3 bb4:1 a4 g4",            # Troll the ancient
    "f4 g4 a4 f4",                 # Yuletide carol,
    "d5:1 d5:1 d5:1 d5:1 c5:3 bb4:1",  # fa la la la la, la
    "a4 g4 f4:4",                  # la la la
]

VERSE_CHORDS = [
    "F . . .", "F . Dm .", "Gm7 . F/C .", "C7sus C7 F .",
    "F . . .", "F . Dm .", "Gm7 . F/C .", "C7sus C7 F .",
    "C . C7 .", "F . C .", "F . Bb .", "C . C7/Bb .",
    "F/A . . .", "Bb . F/A .", "Gm7 . C7 .", "F C7 F .",
]

INTRO_CHORDS = ["F . . .", "Bb . F/A .", "Gm7 . C7 .", "F C7 F C7"]
INTRO_TUNE = [  # the carol's last line, an octave up
    "c6:3 bb5:1 a5 g5",
    "f5 g5 a5 f5",
    "d6:1 d6:1 d6:1 d6:1 c6:3 bb5:1",
    "a5 g5 f5 r",
]

BRIDGE_CHORDS = ["Bb . . .", "F/A . . .", "Gm7 . . .", "C7 . . ."]
BRIDGE_BELLS = ["f5:4 d5:4", "c5:4 a4:4", "bb4:4 d5:4", "c5:4 e5:4"]
BRIDGE_CELESTA = [
    "r:4 d6:1 c6:1 bb5:1 a5:1",
    "c6:4 r:4",
    "r:4 bb5:1 a5:1 g5:1 f5:1",
    "e5:4 g5:2 bb5:2",
]

OUTRO_CHORDS = ["Gm7 . F/C .", "C7sus C7 F .", "Bb . Gm7 .", "C7sus . C7 ."]
OUTRO_TUNE = [  # the "fa la la" echoed, dying away onto the dominant
    "g5:1 a5:1 bb5:1 g5:1 a5:3 g5:1",
    "f5 e5 f5:4",
    "bb5:3 a5:1 g5 f5",
    "f5:4 e5:4",
]

# Celesta figures over the long notes that end a line of the verse.
VERSE_FILLS = {3: "r:4 c7:1 a6:1 f6:1 c6:1", 7: "r:4 a6:1 f6:1 c6:1 a5:1",
               11: "r:4 g6:1 e6:1 c6:1 g5:1", 15: "r:4 c7:1 a6:1 f6:1 c6:1"}

# --- Pitches and chords ------------------------------------------------------

PITCH_CLASS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
F_MAJOR = [5, 7, 9, 10, 0, 2, 4]  # the key's scale, pitch classes
CHORD_KINDS = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10],
               "m7": [0, 3, 7, 10], "7sus": [0, 5, 7, 10]}


def pitch_class(name):
    pc = PITCH_CLASS[name[0].lower()]
    for accidental in name[1:]:
        pc += {"b": -1, "#": 1}[accidental]
    return pc % 12


def note_number(name):
    """'c4' -> 60, 'bb4' -> 70, 'f#5' -> 78."""
    letters = name.rstrip("0123456789")
    octave = int(name[len(letters):])
    return 12 * (octave + 1) + PITCH_CLASS[letters[0]] + letters[1:].count("#") - letters[1:].count("b")


def parse_line(text, start):
    """Notes of one bar of text as (start, length, pitch or None for a rest)."""
    notes = []
    t = start
    for token in text.split():
        name, _, quavers = token.partition(":")
        length = int(quavers or 2) * QUAVER
        notes.append((t, length, None if name == "r" else note_number(name)))
        t += length
    if t - start != BAR:
        raise ValueError("bar does not add up to 4 crotchets: %r" % text)
    return notes


def parse_chord(symbol):
    """'C7/Bb' -> (root pc, chord pcs in order root-3rd-5th-7th, bass pc)."""
    body, _, bass = symbol.partition("/")
    root_len = 2 if len(body) > 1 and body[1] in "b#" else 1
    root = pitch_class(body[:root_len])
    pcs = [(root + i) % 12 for i in CHORD_KINDS[body[root_len:]]]
    return root, pcs, pitch_class(bass) if bass else root


def chord_beats(bars):
    """One (root, pcs, bass) per beat for a list of bar strings."""
    beats = []
    for bar in bars:
        symbols = bar.split()
        if len(symbols) != 4:
            raise ValueError("a bar needs four chord symbols: %r" % bar)
        for s in symbols:
            beats.append(beats[-1] if s == "." else parse_chord(s))
    return beats


def chord_spans(bars, start):
    """(start, length, chord) for each chord change, held until the next."""
    beats = chord_beats(bars)
    spans = []
    for i, chord in enumerate(beats):
        if i == 0 or chord is not beats[i - 1]:
            spans.append([start + i * DIVISION, DIVISION, chord])
        else:
            spans[-1][1] += DIVISION
    return [tuple(s) for s in spans]


def nearest(pc, around):
    """The pitch of class pc nearest to `around` (the lower one on a tie)."""
    low = around - ((around - pc) % 12)
    return low if around - low <= low + 12 - around else low + 12


def rubs(pitch, pcs):
    """True when a note outside the chord lies a semitone from one of its notes."""
    pc = pitch % 12
    return pc not in pcs and any((pc - q) % 12 in (1, 11) for q in pcs)


def scale_pitches(low, high):
    return [p for p in range(low, high + 1) if p % 12 in F_MAJOR]


def voicings(pcs, low, high, size):
    """Close-position chords of `size` notes whose lowest note is in [low, low+12)."""
    result = []
    for base in range(low, low + 12):
        if base % 12 not in pcs:
            continue
        notes = [base]
        idx = pcs.index(base % 12)
        while len(notes) < size:
            idx = (idx + 1) % len(pcs)
            p = notes[-1] + 1
            while p % 12 != pcs[idx]:
                p += 1
            notes.append(p)
        if notes[-1] <= high:
            result.append(notes)
    return result


# --- Parts -------------------------------------------------------------------

class Part:
    def __init__(self, name, channel, program, volume, pan, reverb, chorus=0):
        self.name = name
        self.channel = channel
        self.program = program
        self.volume = volume
        self.pan = pan
        self.reverb = reverb
        self.chorus = chorus
        self.notes = []  # (start, length, pitch, velocity)

    def add(self, start, length, pitch, velocity):
        self.notes.append((start, length, pitch, max(1, min(127, int(velocity)))))


def accent(t, velocity):
    """A little weight on the strong beats so the parts breathe."""
    pos = t % BAR
    if pos == 0:
        return velocity + 6
    if pos == 2 * DIVISION:
        return velocity + 3
    if pos % DIVISION:
        return velocity - 4
    return velocity


def play_tune(part, lines, start, transpose=0, velocity=90, legato=0.92):
    for i, line in enumerate(lines):
        for t, length, pitch in parse_line(line, start + i * BAR):
            if pitch is not None:
                part.add(t, int(length * legato), pitch + transpose, accent(t, velocity))


def tune_notes(lines, start):
    notes = []
    for i, line in enumerate(lines):
        notes += [n for n in parse_line(line, start + i * BAR) if n[2] is not None]
    return notes


def chord_at(spans, t):
    for s, length, chord in spans:
        if s <= t < s + length:
            return chord
    raise ValueError("no chord at tick %d" % t)


def play_pad(part, spans, low, high, size, velocity, previous=None):
    """Sustained chords, each voiced nearest the one before; common notes are held."""
    held = {}  # pitch -> start
    for s, length, (_, pcs, _) in spans:
        options = voicings(pcs, low, high, size)
        if previous is None:
            choice = options[len(options) // 2]
        else:
            choice = min(options, key=lambda v: (sum(abs(a - b) for a, b in zip(v, previous)), v[-1]))
        # Close the notes that do not continue, open the new ones.
        for p in [p for p in held if p not in choice]:
            begin = held.pop(p)
            part.add(begin, s - begin, p, velocity)
        for p in choice:
            held.setdefault(p, s)
        previous = choice
        end = s + length
    for p, begin in held.items():
        part.add(begin, end - begin, p, velocity)
    return previous


def play_bass(part, spans, style, velocity):
    """Bass from the chords: minims ('half') or a crotchet walk ('walk')."""
    beats = []
    for s, length, chord in spans:
        for t in range(s, s + length, DIVISION):
            beats.append((t, chord, t == s))
    previous = 41
    for i, (t, (root, pcs, bass), change) in enumerate(beats):
        nxt = beats[i + 1] if i + 1 < len(beats) else None
        if style == "half":
            if not (change or t % (2 * DIVISION) == 0):
                continue
            pitch = nearest(bass, 41) if change else nearest(pcs[2], previous)
            # Hold until the next chord change or the next half bar.
            stop = t + DIVISION
            j = i + 1
            while j < len(beats) and not beats[j][2] and beats[j][0] % (2 * DIVISION):
                stop += DIVISION
                j += 1
            part.add(t, stop - t - 40, pitch, accent(t, velocity))
            previous = pitch
            continue
        if change:
            pitch = nearest(bass, 41)
        elif nxt is not None and nxt[2]:
            # Lead into the next chord by a scale step from the nearer side.
            target = nearest(nxt[1][2], previous)
            candidates = [p for p in scale_pitches(target - 2, target + 2)
                          if p != target and not rubs(p, pcs)] or [nearest(pcs[2], previous)]
            pitch = min(candidates, key=lambda p: (abs(p - previous), p))
        else:
            fifth = nearest(pcs[2], previous)
            pitch = fifth if fifth != previous else nearest(root, previous + 6)
        pitch = max(33, min(55, pitch))
        part.add(t, DIVISION - 50, pitch, accent(t, velocity))
        previous = pitch


def play_harp(part, spans, velocity):
    """Rising quaver arpeggios, two to a bar: root, fifth, seventh or octave,
    tenth, each note taken from the chord sounding when it is struck."""
    start, end = spans[0][0], spans[-1][0] + spans[-1][1]
    for half in range(start, end, 2 * DIVISION):
        for k in range(4):
            t = half + k * QUAVER
            root, pcs, _ = chord_at(spans, t)
            low = nearest(root, 50)
            top = pcs[3] if len(pcs) > 3 else root
            pitch = [low, nearest(pcs[2], low + 7), nearest(top, low + 11), nearest(pcs[1], low + 15)][k]
            change = next(s + n for s, n, _ in spans if s <= t < s + n)
            part.add(t, min(2 * QUAVER, change - t), pitch, accent(t, velocity - 3 * k))


def play_harmony_below(part, tune, spans, velocity):
    """A line under the tune: the chord note below each chord note of the tune,
    and a diatonic third below each passing note unless that third would rub
    a semitone against the chord."""
    for t, length, pitch in tune:
        _, pcs, _ = chord_at(spans, t)
        if pitch % 12 in pcs:
            p = pitch - 3
            while p % 12 not in pcs:
                p -= 1
        else:
            p = scale_pitches(pitch - 5, pitch - 1)[-2]
            if rubs(p, pcs):
                p = pitch - 3
                while p % 12 not in pcs:
                    p -= 1
        part.add(t, int(length * 0.95), p, accent(t, velocity))


def crescendo(part, start, bars, step):
    """Raises the velocity of the part's notes bar by bar from `start`."""
    for i, (t, length, pitch, velocity) in enumerate(part.notes):
        if start <= t < start + bars * BAR:
            part.notes[i] = (t, length, pitch, min(127, velocity + step * ((t - start) // BAR)))


# General MIDI percussion keys on channel 10.
KICK, SIDE_STICK, TRIANGLE, JINGLE = 36, 37, 81, 83


def play_jingles(part, start, bars, every, velocity):
    """Sleigh bells every `every` ticks; off-beats lighter."""
    for t in range(start, start + bars * BAR, every):
        on_beat = t % DIVISION == 0
        part.add(t, QUAVER, JINGLE, (velocity if on_beat else velocity - 14) + (4 if t % BAR == 0 else 0))


def build():
    flute = Part("Flute", 0, 73, 100, 64, 50)
    celesta = Part("Celesta", 1, 8, 120, 84, 60)
    strings = Part("Strings", 2, 48, 82, 44, 60, 20)
    choir = Part("Choir", 3, 52, 70, 80, 70, 10)
    harp = Part("Harp", 4, 46, 78, 36, 50)
    horn = Part("Horn", 5, 60, 74, 90, 55)
    bass = Part("Bass", 6, 32, 100, 60, 30)
    bells = Part("Bells", 7, 14, 68, 96, 70)
    drums = Part("Percussion", 9, 0, 76, 64, 40)
    parts = [flute, celesta, strings, choir, harp, horn, bass, bells, drums]

    t = 0
    # Intro: the last line of the carol on celesta, harp and strings under it.
    spans = chord_spans(INTRO_CHORDS, t)
    play_tune(celesta, INTRO_TUNE, t, velocity=96, legato=0.85)
    voice = play_pad(strings, spans, 53, 72, 3, 52)
    play_harp(harp, spans, 52)
    play_bass(bass, spans, "half", 70)
    bells.add(t, 2 * BAR, note_number("f5"), 72)
    drums.add(t, QUAVER, TRIANGLE, 52)
    play_jingles(drums, t + DIVISION, 4, 2 * DIVISION, 38)
    t += 4 * BAR

    # Verse 1: celesta carries the tune an octave up over soft strings.
    spans = chord_spans(VERSE_CHORDS, t)
    play_tune(celesta, VERSE_TUNE, t, transpose=12, velocity=104, legato=0.85)
    voice = play_pad(strings, spans, 53, 72, 3, 54, voice)
    play_bass(bass, spans, "half", 70)
    for bar in (0, 8):
        bells.add(t + bar * BAR, 2 * BAR, note_number("f5") if bar == 0 else note_number("c5"), 66)
    for bar in (0, 4, 8, 12):
        drums.add(t + bar * BAR, QUAVER, TRIANGLE, 50)
    play_jingles(drums, t + DIVISION, 16, 2 * DIVISION, 40)
    t += 16 * BAR

    # Verse 2: flute tune, harp arpeggios, walking bass, sleigh bells in quavers.
    spans = chord_spans(VERSE_CHORDS, t)
    play_tune(flute, VERSE_TUNE, t, transpose=12, velocity=86)
    voice = play_pad(strings, spans, 53, 72, 3, 60, voice)
    play_harp(harp, spans, 60)
    play_bass(bass, spans, "walk", 78)
    for bar, fill in VERSE_FILLS.items():
        play_tune(celesta, [fill], t + bar * BAR, velocity=58, legato=0.9)
    for bar in (0, 4, 8, 12):
        bells.add(t + bar * BAR, 2 * BAR, note_number("c5" if bar == 8 else "f5"), 64)
        drums.add(t + bar * BAR, QUAVER, TRIANGLE, 50)
    play_jingles(drums, t, 16, QUAVER, 46)
    t += 16 * BAR

    # Bridge: pealing bells, choir and strings rising to the last verse.
    spans = chord_spans(BRIDGE_CHORDS, t)
    play_tune(bells, BRIDGE_BELLS, t, velocity=70, legato=1.0)
    play_tune(celesta, BRIDGE_CELESTA, t, velocity=70, legato=0.9)
    voice = play_pad(strings, spans, 53, 72, 3, 66, voice)
    play_pad(choir, spans, 57, 76, 3, 56)
    play_harp(harp, spans, 58)
    play_bass(bass, spans, "half", 78)
    play_jingles(drums, t + DIVISION, 3, 2 * DIVISION, 42)
    play_jingles(drums, t + 3 * BAR, 1, QUAVER, 44)
    drums.add(t, QUAVER, TRIANGLE, 56)
    for part in (strings, choir, harp):
        crescendo(part, t, 4, 5)
    t += 4 * BAR

    # Verse 3: flute with a horn line below, choir, harp, a soft kit.
    spans = chord_spans(VERSE_CHORDS, t)
    tune = tune_notes(VERSE_TUNE, t)
    play_tune(flute, VERSE_TUNE, t, transpose=12, velocity=92)
    play_harmony_below(horn, tune, spans, 70)
    voice = play_pad(strings, spans, 53, 72, 3, 64, voice)
    play_pad(choir, spans, 57, 76, 3, 54)
    play_harp(harp, spans, 56)
    play_bass(bass, spans, "walk", 82)
    for bar in (0, 4, 8, 12):
        bells.add(t + bar * BAR, 2 * BAR, note_number("c5" if bar == 8 else "f5"), 68)
    for bar in range(16):
        for beat in range(4):
            bt = t + bar * BAR + beat * DIVISION
            if beat in (0, 2):
                drums.add(bt, QUAVER, KICK, 58 if beat == 0 else 50)
            else:
                drums.add(bt, QUAVER, SIDE_STICK, 36)
    play_jingles(drums, t, 16, QUAVER, 50)
    t += 16 * BAR

    # Outro: the refrain echoed, falling away onto C7 for the return to the intro.
    spans = chord_spans(OUTRO_CHORDS, t)
    play_tune(celesta, OUTRO_TUNE, t, velocity=92, legato=0.85)
    play_pad(strings, spans, 53, 72, 3, 56, voice)
    play_harp(harp, spans, 50)
    play_bass(bass, spans, "half", 70)
    drums.add(t, QUAVER, TRIANGLE, 48)
    play_jingles(drums, t + DIVISION, 4, 2 * DIVISION, 34)
    t += 4 * BAR

    return {"tempo_bpm": TEMPO_BPM, "division": DIVISION, "length": t,
            "title": "Deck the Halls (traditional Welsh air)", "parts": parts}
