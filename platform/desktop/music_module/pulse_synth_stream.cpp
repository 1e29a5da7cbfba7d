#include "platform/desktop/music_module/pulse_synth_stream.h"

#include "platform/common/fluid_gm_synth.h"
#include "platform/desktop/music_module/font_on_demand.h"
#include "platform/desktop/music_module/timed_midi.h"

#include <fluidsynth.h>
#include <pthread.h>
#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// 8192 frames (186 ms at 44.1 kHz) rendered per wake-up: the thread sleeps
// while a chunk plays. Each chunk wakes it about twice (the server's request,
// and its release of the shared memory the chunk went in), so the chunk's
// length sets the thread's wake-ups: some 11 a second. Three chunks are
// buffered: a server that adjusts its latency to the stream's gives the
// device what the stream's buffer holds beyond two requests, halved, and with
// two chunks that was nothing: it ran the device at its least latency and
// woke 2,000 times a second (a core it shared with this thread was taken
// from it at every one). With three, the device holds half a chunk, and the
// song is heard some half a second after the scene sends it, which nothing on
// screen is timed to. Messages take effect at the start of FluidSynth's own
// block of 64 frames (1.5 ms); the chunk is rendered in stretches from one
// message's block to the next.
constexpr int kChunkFrames = 8192;
constexpr int kBufferedChunks = 3;
constexpr int kBlockFrames = 64;
constexpr size_t kChunkBytes = kChunkFrames * 2 * sizeof(float);
// FluidSynth mixes into buffers of 8192 frames and touches as much of them as
// one write asks for: written 512 frames at a time, most of their pages are
// never touched.
constexpr int64_t kWriteFrames = 512;
// A server that takes the connection but never answers is given up on.
constexpr std::chrono::seconds kConnectTimeout(3);

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void play(fluid_synth_t* synth, FontOnDemand* font, const TimedMidi& message) {
    switch (message.kind) {
    case TimedMidiShort: fontOnDemandShort(font, synth, message.message); break;
    case TimedMidiLong: synthSendLong(synth, message.bytes, message.length); break;
    case TimedMidiSilence: synthSilenceAll(synth); break;
    }
}

}  // namespace

// The main loop is PulseAudio's plain one, run by the sound thread itself:
// it wakes only when the server asks for more, where the library's threaded
// loop would add a thread of its own that wakes on every message.
struct PulseSynthStream {
    pa_mainloop* loop;
    pa_context* context;
    pa_stream* pulse;
    fluid_synth_t* synth;
    FontOnDemand* font;
    StreamClock clock;
    TimedMidiQueue queue;
    int64_t frame;
    std::atomic<bool> running;
    std::thread thread;
    float samples[kChunkFrames * 2];
};

namespace {

void renderChunk(PulseSynthStream* stream) {
    int64_t frame = stream->frame;
    int64_t oldest = INT64_MAX;
    if (!stream->clock.anchored) timedMidiOldest(&stream->queue, &oldest);
    streamClockAnchor(&stream->clock, nowNs(), frame, kChunkFrames, oldest);
    int64_t chunkEnd = frame + kChunkFrames;
    for (int64_t at = frame; at < chunkEnd;) {
        int64_t dueBefore = streamClockArrivalOf(&stream->clock, at + kBlockFrames);
        TimedMidi message;
        while (timedMidiPopBefore(&stream->queue, dueBefore, &message)) play(stream->synth, stream->font, message);
        int64_t until = timedMidiRenderUntil(&stream->queue, &stream->clock, at, kBlockFrames, chunkEnd);
        for (; at < until; at += std::min<int64_t>(until - at, kWriteFrames)) {
            float* out = stream->samples + 2 * (at - frame);
            int frames = (int)std::min<int64_t>(until - at, kWriteFrames);
            fluid_synth_write_float(stream->synth, frames, out, 0, 2, out, 1, 2);
        }
    }
    stream->frame = chunkEnd;
}

// The server has room for `bytes` more: filled in whole chunks, the rest
// is asked for again once a chunk's worth is free.
void onWritable(pa_stream* pulse, size_t bytes, void* user) {
    PulseSynthStream* stream = (PulseSynthStream*)user;
    for (; bytes >= kChunkBytes && stream->running.load(std::memory_order_relaxed); bytes -= kChunkBytes) {
        renderChunk(stream);
        if (pa_stream_write(pulse, stream->samples, kChunkBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
    }
}

int streamAlive(const PulseSynthStream* stream) {
    return PA_CONTEXT_IS_GOOD(pa_context_get_state(stream->context)) &&
           (!stream->pulse || PA_STREAM_IS_GOOD(pa_stream_get_state(stream->pulse)));
}

void run(PulseSynthStream* stream) {
    pthread_setname_np(pthread_self(), "music-synth");  // for the measuring script
    pa_stream_set_write_callback(stream->pulse, onWritable, stream);
    size_t room = pa_stream_writable_size(stream->pulse);
    if (room != (size_t)-1) onWritable(stream->pulse, room, stream);
    // A lost server ends the thread: the music falls silent, the saver goes on.
    while (stream->running.load(std::memory_order_relaxed) && streamAlive(stream))
        if (pa_mainloop_iterate(stream->loop, 1, nullptr) < 0) break;
}

// Runs the loop on the calling thread until `ready` says the context or
// stream is ready (1), has failed (-1), or the time is up.
template <typename Ready>
int iterateUntil(PulseSynthStream* stream, Ready ready) {
    auto deadline = std::chrono::steady_clock::now() + kConnectTimeout;
    for (;;) {
        int state = ready(stream);
        if (state != 0) return state;
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return -1;
        if (pa_mainloop_prepare(stream->loop, (int)left.count()) < 0 || pa_mainloop_poll(stream->loop) < 0 ||
            pa_mainloop_dispatch(stream->loop) < 0)
            return -1;
    }
}

int contextReady(PulseSynthStream* stream) {
    pa_context_state_t state = pa_context_get_state(stream->context);
    if (state == PA_CONTEXT_READY) return 1;
    return PA_CONTEXT_IS_GOOD(state) ? 0 : -1;
}

int streamReady(PulseSynthStream* stream) {
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(stream->context))) return -1;
    pa_stream_state_t state = pa_stream_get_state(stream->pulse);
    if (state == PA_STREAM_READY) return 1;
    return PA_STREAM_IS_GOOD(state) ? 0 : -1;
}

void release(PulseSynthStream* stream) {
    if (stream->pulse) {
        pa_stream_disconnect(stream->pulse);
        pa_stream_unref(stream->pulse);
    }
    if (stream->context) {
        pa_context_disconnect(stream->context);
        pa_context_unref(stream->context);
    }
    if (stream->loop) pa_mainloop_free(stream->loop);
    delete stream;
}

}  // namespace

PulseSynthStream* pulseSynthStreamOpen(double sampleRate) {
    PulseSynthStream* stream = new PulseSynthStream{};
    stream->loop = pa_mainloop_new();
    if (stream->loop) stream->context = pa_context_new(pa_mainloop_get_api(stream->loop), "Snowlark");
    if (!stream->context || pa_context_connect(stream->context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0 ||
        iterateUntil(stream, contextReady) != 1) {
        release(stream);
        return nullptr;
    }
    pa_sample_spec sampleFormat{};
    sampleFormat.format = PA_SAMPLE_FLOAT32NE;
    sampleFormat.channels = 2;
    sampleFormat.rate = (uint32_t)sampleRate;
    pa_buffer_attr buffer{};
    buffer.maxlength = (uint32_t)-1;
    buffer.tlength = kChunkBytes * kBufferedChunks;
    buffer.prebuf = (uint32_t)-1;
    buffer.minreq = kChunkBytes;
    buffer.fragsize = (uint32_t)-1;
    stream->pulse = pa_stream_new(stream->context, "Music", &sampleFormat, nullptr);
    // The buffer is the whole delay, device included: the server may let the
    // device sleep as long. No timing updates are asked for: the clock here
    // is the render thread's own.
    if (!stream->pulse ||
        pa_stream_connect_playback(stream->pulse, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0 ||
        iterateUntil(stream, streamReady) != 1) {
        release(stream);
        return nullptr;
    }
    stream->clock.framesPerSecond = sampleRate;
    stream->clock.bufferFrames = kChunkFrames * kBufferedChunks;
    return stream;
}

int pulseSynthStreamStart(PulseSynthStream* stream, fluid_synth_t* synth, FontOnDemand* font) {
    stream->synth = synth;
    stream->font = font;
    stream->running.store(true);
    stream->thread = std::thread(run, stream);
    return 1;
}

void pulseSynthStreamClose(PulseSynthStream* stream) {
    stream->running.store(false);
    pa_mainloop_wakeup(stream->loop);
    if (stream->thread.joinable()) stream->thread.join();
    release(stream);
}

void pulseSynthStreamShort(PulseSynthStream* stream, uint32_t message) {
    TimedMidi timed{};
    timed.arrivalNs = nowNs();
    timed.kind = TimedMidiShort;
    timed.message = message;
    timedMidiPush(&stream->queue, timed);
}

void pulseSynthStreamLong(PulseSynthStream* stream, const uint8_t* bytes, size_t count) {
    if (count > kTimedMidiLongestBytes) {
        synthSendLong(stream->synth, bytes, count);
        return;
    }
    TimedMidi timed{};
    timed.arrivalNs = nowNs();
    timed.kind = TimedMidiLong;
    timed.length = (uint16_t)count;
    memcpy(timed.bytes, bytes, count);
    timedMidiPush(&stream->queue, timed);
}

void pulseSynthStreamSilence(PulseSynthStream* stream) {
    TimedMidi timed{};
    timed.arrivalNs = nowNs();
    timed.kind = TimedMidiSilence;
    timedMidiPush(&stream->queue, timed);
}
