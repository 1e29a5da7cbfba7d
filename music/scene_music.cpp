#include "music/scene_music.h"

#include "platform/resources.h"

int startSceneMusic(int playMusic, MidiSequencer** sequencer) {
    *sequencer = nullptr;
    if (!playMusic) return 1;
    MidiSequencer* seq = seqCreate();
    *sequencer = seq;
    if (!seq) return 1;
    const uint8_t* song;
    uint32_t size;
    if (!platFindResource(ResourceRcdata, kSongResourceId, &song, &size)) return 0;
    // Neither result matters here: a song that does not load or play only
    // leaves the saver silent.
    seqLoad(seq, song, size);
    seqPlay(seq, 1);
    return 1;
}

void stopSceneMusic(MidiSequencer** sequencer) {
    if (!*sequencer) return;
    seqDestroy(*sequencer);
    *sequencer = nullptr;
}
