#include "platform/desktop/music_module/timed_midi.h"

#include <algorithm>
#include <cmath>

namespace {

// How fast the origin may move forward: 2 ms a second, more than a sound
// card's clock is off (0.2 %), and a tempo change of 0.2 % at most while it
// catches up after a stall, which no one hears.
constexpr double kCreepPerSecond = 0.002;

}  // namespace

int timedMidiPush(TimedMidiQueue* queue, const TimedMidi& message) {
    std::lock_guard<std::mutex> lock(queue->mutex);
    if (queue->count == kTimedMidiSlots) return 0;
    queue->slots[(queue->first + queue->count) % kTimedMidiSlots] = message;
    queue->count += 1;
    return 1;
}

int timedMidiPopBefore(TimedMidiQueue* queue, int64_t beforeNs, TimedMidi* out) {
    std::lock_guard<std::mutex> lock(queue->mutex);
    if (queue->count == 0 || queue->slots[queue->first].arrivalNs >= beforeNs) return 0;
    *out = queue->slots[queue->first];
    queue->first = (queue->first + 1) % kTimedMidiSlots;
    queue->count -= 1;
    return 1;
}

int timedMidiOldest(TimedMidiQueue* queue, int64_t* arrivalNs) {
    std::lock_guard<std::mutex> lock(queue->mutex);
    if (queue->count == 0) return 0;
    *arrivalNs = queue->slots[queue->first].arrivalNs;
    return 1;
}

void streamClockAnchor(StreamClock* clock, int64_t nowNs, int64_t firstFrame, int frames, int64_t oldestWaitingNs) {
    int64_t chunkEnd = std::max(firstFrame + frames, clock->bufferFrames);
    double chunkEndNs = (double)chunkEnd * 1e9 / clock->framesPerSecond;
    int64_t latest = nowNs - (int64_t)std::ceil(chunkEndNs);
    if (!clock->anchored) {
        clock->anchored = 1;
        clock->originNs = std::min(latest, oldestWaitingNs);
    } else {
        int64_t creep = (int64_t)((double)(nowNs - clock->lastChunkNs) * kCreepPerSecond);
        clock->originNs = std::min(clock->originNs + std::max<int64_t>(creep, 0), latest);
    }
    clock->lastChunkNs = nowNs;
}

int64_t streamClockArrivalOf(const StreamClock* clock, int64_t frame) {
    return clock->originNs + (int64_t)std::floor((double)frame * 1e9 / clock->framesPerSecond);
}

int64_t timedMidiRenderUntil(TimedMidiQueue* queue, const StreamClock* clock, int64_t at, int blockFrames,
                             int64_t chunkEnd) {
    int64_t until = chunkEnd;
    int64_t arrival = 0;
    if (timedMidiOldest(queue, &arrival)) {
        // The last block whose start is not later than the message's frame:
        // the message is due there or, by rounding, a block later.
        double frame = std::floor((double)(arrival - clock->originNs) * clock->framesPerSecond / 1e9);
        int64_t block = (int64_t)std::floor(frame / blockFrames) * blockFrames;
        until = std::min(until, block);
    }
    return std::max(until, std::min(at + blockFrames, chunkEnd));
}
