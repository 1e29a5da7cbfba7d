// The compiled-in resources, with the song the recorder was given in place of
// the built-in one.
#include "platform/common/embedded_resources.h"
#include "platform/record/record_platform.h"
#include "platform/resources.h"

namespace {

constexpr int kSongResourceId = 400;

const uint8_t* gSong = nullptr;
uint32_t gSongSize = 0;

}  // namespace

namespace record {

void setSongResource(const uint8_t* data, uint32_t size) {
    gSong = data;
    gSongSize = size;
}

}  // namespace record

int platFindResource(int type, int id, const uint8_t** data, uint32_t* size) {
    if (type == ResourceRcdata && id == kSongResourceId && gSong) {
        *data = gSong;
        *size = gSongSize;
        return 1;
    }
    return findEmbeddedResource(type, id, data, size);
}
