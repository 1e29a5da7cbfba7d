#include "music/scene_music.h"

#include "platform/resources.h"

int startSceneMusic(MidiSequencer** slot, int playMusic) {
    if (!playMusic) return 1;
    *slot = seqCreate();
    if (!*slot) return 1;
    const uint8_t* song;
    uint32_t size;
    if (!platFindResource(ResourceRcdata, kSongResourceId, &song, &size)) return 0;
    // Neither result matters here: a song that does not load or play only
    // leaves the saver silent.
    seqLoad(*slot, song, size);
    seqPlay(*slot, 1);
    return 1;
}

void stopSceneMusic(MidiSequencer** slot) {
    if (!*slot) return;
    seqDestroy(*slot);
    *slot = nullptr;
}

uint32_t sceneMusicOpenFailure(const MidiSequencer* seq) { return seq ? seq->openFailure : 0; }
