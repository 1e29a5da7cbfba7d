// Small Standard MIDI File images and helpers for the music tests.
#pragma once
#include "music/midi_sequencer.h"
#include "platform/scripted/scripted_music.h"
#include "platform/scripted/scripted_platform.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace music_test {

using Bytes = std::vector<uint8_t>;

inline void put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((uint8_t)(v >> shift));
}

// A delta time as a variable-length quantity.
inline Bytes varLen(uint32_t value) {
    Bytes out = {(uint8_t)(value & 0x7F)};
    while (value >>= 7) out.insert(out.begin(), (uint8_t)(0x80 | (value & 0x7F)));
    return out;
}

// A file image: "MThd", length 6, format 1, the tracks, division.
inline Bytes smf(std::initializer_list<Bytes> tracks, uint16_t division = 480, uint32_t headerLength = 6) {
    Bytes out = {'M', 'T', 'h', 'd'};
    put32(out, headerLength);
    out.push_back(0);
    out.push_back(1);
    out.push_back((uint8_t)(tracks.size() >> 8));
    out.push_back((uint8_t)tracks.size());
    out.push_back((uint8_t)(division >> 8));
    out.push_back((uint8_t)division);
    for (const Bytes& track : tracks) {
        for (char c : {'M', 'T', 'r', 'k'}) out.push_back((uint8_t)c);
        put32(out, (uint32_t)track.size());
        for (uint8_t byte : track) out.push_back(byte);
    }
    return out;
}

// A set-tempo meta event at delta 0.
inline Bytes tempo(uint32_t micros) {
    return {0x00, 0xFF, 0x51, 0x03, (uint8_t)(micros >> 16), (uint8_t)(micros >> 8), (uint8_t)micros};
}
inline Bytes endOfTrack(uint8_t delta = 0) { return {delta, 0xFF, 0x2F, 0x00}; }
inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        for (uint8_t byte : part) out.push_back(byte);
    return out;
}

inline std::string hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char cell[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        snprintf(cell, sizeof cell, i ? " %02X" : "%02X", bytes[i]);
        out += cell;
    }
    return out;
}

// The messages sent so far as "BYTES" strings.
inline std::vector<std::string> sentHex() {
    std::vector<std::string> out;
    for (const scripted::MidiCall& call : scripted::sentMessages()) out.push_back(hex(call.bytes));
    return out;
}

// The messages sent so far as "tick: BYTES" strings.
inline std::vector<std::string> sentWithTicks() {
    std::vector<std::string> out;
    for (const scripted::MidiCall& call : scripted::sentMessages())
        out.push_back(std::to_string(call.tick) + ": " + hex(call.bytes));
    return out;
}

// Every call of the MIDI output, messages with their bytes.
inline std::vector<std::string> midiCalls() {
    static const char* const kNames[] = {"open", "short", "long", "prepare", "unprepare", "reset", "close"};
    std::vector<std::string> out;
    for (const scripted::MidiCall& call : scripted::midiRecord.calls) {
        std::string line = kNames[call.kind];
        if (!call.bytes.empty()) {
            line += ' ';
            line += hex(call.bytes);
        }
        out.push_back(line);
    }
    return out;
}

inline int64_t tickOf(uintptr_t user) { return ((const MidiSequencer*)user)->songTick; }

// A sequencer on the scripted platform with a clean record.
struct SequencerFixture {
    MidiSequencer* seq;
    SequencerFixture() {
        scripted::reset();
        scripted::resetMusicPlatform();
        scripted::setMidiTickReader(tickOf);
        seq = seqCreate();
    }
    ~SequencerFixture() { seqDestroy(seq); }
    int loadBytes(const Bytes& image) { return seqLoad(seq, image.data(), (uint32_t)image.size()); }
    // Forgets what was sent so far.
    void clearRecord() { scripted::midiRecord.calls.clear(); }
};

}  // namespace music_test
