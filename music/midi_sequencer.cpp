// Construction, destruction and load: the places where playback must be
// stopped before the song is read in or dropped.
#include "music/midi_sequencer.h"

#include "platform/memory.h"

#include <new>

namespace {

// No callback can touch the song after this, so it may be freed or replaced.
void stopAndUnload(MidiSequencer* seq) {
    seqStop(seq);
    seqWaitForCallback(seq);
    seqUnload(seq);
}

}  // namespace

void seqInit(MidiSequencer* seq) {
    seq->fadeLevel = 100.0f;
    seq->stopped = 1;
    seq->midiOut = 0;
    seq->openFailure = 0;
    seq->longMessage = MidiHeader{};
    seq->longMessage.data = seq->longBuffer;
    seq->longMessage.bufferLength = kLongMessageBytes;
    seq->busy = 0;
    seq->timerId = 0;
    seq->ticksPerCallback = 0;
    seq->looping = 1;
    seq->bpm = 0;
    seq->tickScale = 1;
    seq->tickRemainder = 0;
    seq->masterVolume = 0.0f;
    seq->tempoPercent = 100;
    seq->fileHeader = MidiFileHeader{};
    for (ChannelState& channel : seq->channels) channel.volume = 0;
    seq->tracks = nullptr;
    seq->currentTrack = nullptr;
    seq->stopRequested = 0;
    seq->songTick = 0;
}

void seqFinish(MidiSequencer* seq) { stopAndUnload(seq); }

MidiSequencer* seqCreate() {
    void* block = platAllocate(sizeof(MidiSequencer));
    if (!block) return nullptr;
    MidiSequencer* seq = new (block) MidiSequencer;
    seqInit(seq);
    return seq;
}

void seqDestroy(MidiSequencer* seq) {
    if (!seq) return;
    seqFinish(seq);
    seq->~MidiSequencer();
    platFree(seq);
}

int seqLoad(MidiSequencer* seq, const uint8_t* image, uint32_t size) {
    stopAndUnload(seq);
    return seqReadSong(seq, image, size);
}
