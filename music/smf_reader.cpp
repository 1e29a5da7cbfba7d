// The parse of a Standard MIDI File image into track copies, rewind, the
// byte and delta time readers, and unload.
#include "music/smf_reader.h"

#include "platform/memory.h"

#include <cstring>

namespace {

constexpr uint32_t kHeaderBytes = 14;
constexpr uint32_t kChunkHeaderBytes = 8;
constexpr uint16_t kBpmAfterRewind = 180;

uint32_t bigEndian32(const uint8_t* p) {
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | (uint32_t)p[3];
}
uint16_t bigEndian16(const uint8_t* p) { return (uint16_t)(((unsigned)p[0] << 8) | (unsigned)p[1]); }

int refuse(MidiSequencer* seq) {
    seqUnload(seq);
    return 0;
}

}  // namespace

int seqReadSong(MidiSequencer* seq, const uint8_t* image, uint32_t size) {
    if (size < kHeaderBytes) return 0;
    MidiFileHeader& header = seq->fileHeader;
    memcpy(header.headerTag, image, 4);
    if (memcmp(header.headerTag, "MThd", 4) != 0) return refuse(seq);
    header.headerLength = bigEndian32(image + 4);
    header.format = bigEndian16(image + 8);
    uint16_t trackCount = bigEndian16(image + 10);
    header.division = bigEndian16(image + 12);
    // Time-code divisions and 0 have no ticks per quarter note to scale by.
    if (header.division == 0 || (header.division & 0x8000)) return refuse(seq);

    if (trackCount) {
        seq->tracks = (TrackState*)platAllocate(sizeof(TrackState) * trackCount);
        if (!seq->tracks) return refuse(seq);
        memset(seq->tracks, 0, sizeof(TrackState) * trackCount);
    }
    header.trackCount = trackCount;

    // The first track chunk is taken at byte 14 whatever the header's length
    // field says; a longer header puts its extra bytes where "MTrk" is due.
    uint32_t offset = kHeaderBytes;
    for (uint32_t i = 0; i < trackCount; ++i) {
        TrackState& track = seq->tracks[i];
        if (size - offset < kChunkHeaderBytes) return refuse(seq);
        memcpy(track.chunkTag, image + offset, 4);
        if (memcmp(track.chunkTag, "MTrk", 4) != 0) return refuse(seq);
        track.length = bigEndian32(image + offset + 4);
        offset += kChunkHeaderBytes;
        if (track.length > size - offset) return refuse(seq);
        track.data = (uint8_t*)platAllocate(track.length);
        if (!track.data) return refuse(seq);
        memcpy(track.data, image + offset, track.length);
        offset += track.length;
    }

    seq->tempoPercent = 100;
    seq->tickScale = kInternalTicksPerQuarter / header.division;
    seq->tickRemainder = (uint32_t)(kInternalTicksPerQuarter % header.division);
    seq->masterVolume = 100.0f;
    for (ChannelState& channel : seq->channels) channel.volume = 255;
    seqRewind(seq);
    return 1;
}

void seqUnload(MidiSequencer* seq) {
    if (seq->tracks) {
        for (uint32_t i = 0; i < seq->fileHeader.trackCount; ++i) platFree(seq->tracks[i].data);
        platFree(seq->tracks);
    }
    seq->busy = 0;
    seq->stopped = 1;
    seq->midiOut = 0;
    seq->timerId = 0;
    seq->tempoPercent = 100;
    seq->fadeLevel = 100.0f;
    seq->tickScale = 1;
    seq->tickRemainder = 0;
    seq->looping = 1;
    seq->fileHeader.trackCount = 0;
    seq->tracks = nullptr;
    // The long-message buffer lives inside the sequencer: nothing to renew
    // but its length.
    seq->longMessage.data = seq->longBuffer;
    seq->longMessage.bufferLength = kLongMessageBytes;
    for (ChannelState& channel : seq->channels) channel.volume = 0;
}

void seqRewind(MidiSequencer* seq) {
    seq->stopped = 0;
    seq->bpm = kBpmAfterRewind;
    seq->songTick = 0;
    for (uint32_t i = 0; i < seq->fileHeader.trackCount; ++i) {
        TrackState* track = &seq->tracks[i];
        seq->currentTrack = track;
        track->position = 0;
        track->waitCarry = 0;
        track->wait = seqReadWait(seq);
        track->ended = 0;
    }
}

uint8_t seqReadByte(MidiSequencer* seq) {
    TrackState* track = seq->currentTrack;
    if (track->position < track->length) return track->data[track->position++];
    track->position = track->length + 1;
    return 0;
}

uint32_t seqReadVarLen(MidiSequencer* seq) {
    uint32_t value = 0;
    uint8_t byte;
    do {
        byte = seqReadByte(seq);
        value = (value << 7) + (byte & 0x7F);
    } while (byte & 0x80);
    return value;
}

uint32_t seqReadWait(MidiSequencer* seq) {
    uint32_t delta = seqReadVarLen(seq);
    // Every division that divides 1920 keeps the plain 32-bit product.
    if (seq->tickRemainder == 0) return delta * (uint32_t)seq->tickScale;
    TrackState* track = seq->currentTrack;
    const uint32_t division = seq->fileHeader.division;
    uint64_t parts = (uint64_t)delta * seq->tickRemainder + track->waitCarry;
    uint64_t wait = (uint64_t)delta * (uint32_t)seq->tickScale + parts / division;
    track->waitCarry = (uint32_t)(parts % division);
    // A wait beyond 32 bits (years of music) is held at the longest one.
    return wait > UINT32_MAX ? UINT32_MAX : (uint32_t)wait;
}
