#include "music/scene_music.h"

#include "platform/resources.h"

MidiSequencer* gSceneSequencer = nullptr;

int startSceneMusic(int playMusic) {
    if (!playMusic) return 1;
    gSceneSequencer = seqCreate();
    if (!gSceneSequencer) return 1;
    const uint8_t* song;
    uint32_t size;
    if (!platFindResource(ResourceRcdata, kSongResourceId, &song, &size)) return 0;
    // Neither result matters here: a song that does not load or play only
    // leaves the saver silent.
    seqLoad(gSceneSequencer, song, size);
    seqPlay(gSceneSequencer, 1);
    return 1;
}

void stopSceneMusic() {
    if (!gSceneSequencer) return;
    seqDestroy(gSceneSequencer);
    gSceneSequencer = nullptr;
}
