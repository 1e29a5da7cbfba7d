#include "platform/record/record_song.h"

#include "music/midi_sequencer.h"
#include "platform/common/read_file.h"

namespace record {

int readSong(const char* path, std::vector<uint8_t>* bytes, const char** problem) {
    switch (readRegularFile(path, kMostSongBytes, bytes)) {
    case ReadRegularOk: break;
    case ReadRegularNotRegular: *problem = "is not a regular file"; return 0;
    case ReadRegularEmpty: *problem = "is empty"; return 0;
    case ReadRegularUnknownSize: *problem = "is not a regular file of known size"; return 0;
    case ReadRegularTooBig: *problem = "is larger than 4 MB, far more than any song"; return 0;
    default: *problem = "cannot be read"; return 0;
    }
    // The saver stays silent with a song it cannot play; a recording asked
    // for this song, so that is a mistake in the command line.
    MidiSequencer* seq = seqCreate();
    if (!seq) {
        *problem = "cannot be checked: out of memory";
        return 0;
    }
    const int plays = seqLoad(seq, bytes->data(), (uint32_t)bytes->size()) && seq->fileHeader.trackCount > 0;
    seqDestroy(seq);
    if (!plays) *problem = "is not a Standard MIDI File the sequencer can play";
    return plays;
}

}  // namespace record
