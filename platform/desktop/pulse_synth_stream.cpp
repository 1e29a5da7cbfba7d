/*
 * Plays synthesizer music through a PulseAudio stream from a thread of its own. Callers stamp each
 * short, long or silence message with its arrival time and queue it; the thread takes out those
 * due, hands them to the synthesizer and renders the sound between them chunk by chunk. The stream
 * clock ties arrival times to frame positions. A stream is opened, started with a synthesizer and
 * finally closed, which stops the thread before anything it uses is freed.
 */
#include "platform/desktop/pulse_synth_stream.h"

#include "platform/common/fluid_gm_synth.h"
#include "platform/desktop/timed_midi.h"

#include <fluidsynth.h>
#include <pulse/error.h>
#include <pthread.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// 2048 frames (46 ms at 44.1 kHz) rendered per wake-up, with two chunks in
// the device's buffer: the thread sleeps while a chunk plays. Messages take
// effect at the start of FluidSynth's own block of 64 frames (1.5 ms); the
// chunk is rendered in stretches from one message's block to the next.
constexpr int kChunkFrames = 2048;
constexpr int kBufferedChunks = 2;
constexpr int kBlockFrames = 64;

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void play(fluid_synth_t* synth, const TimedMidi& message) {
    switch (message.kind) {
    case TimedMidiShort: synthSendShort(synth, message.message); break;
    case TimedMidiLong: synthSendLong(synth, message.bytes, message.length); break;
    case TimedMidiSilence: synthSilenceAll(synth); break;
    }
}

}  // namespace

struct PulseSynthStream {
    pa_simple* pulse;
    fluid_synth_t* synth;
    StreamClock clock;
    TimedMidiQueue queue;
    std::atomic<bool> running;
    std::thread thread;
    float samples[kChunkFrames * 2];
};

namespace {

void render(PulseSynthStream* stream) {
    pthread_setname_np(pthread_self(), "music-synth");  // for the measuring script
    int64_t frame = 0;
    while (stream->running.load(std::memory_order_relaxed)) {
        streamClockAnchor(&stream->clock, nowNs(), frame, kChunkFrames);
        int64_t chunkEnd = frame + kChunkFrames;
        for (int64_t at = frame; at < chunkEnd;) {
            // Asks for the arrival time that belongs to the end of this block, so a message
            // falling inside it sounds from the block's start: at frame 0, those due before frame
            // 64 are played first.
            int64_t dueBefore = streamClockArrivalOf(&stream->clock, at + kBlockFrames);
            TimedMidi message;
            while (timedMidiPopBefore(&stream->queue, dueBefore, &message)) play(stream->synth, message);
            int64_t until = timedMidiRenderUntil(&stream->queue, &stream->clock, at, kBlockFrames, chunkEnd);
            // Samples are interleaved stereo, two floats a frame: a stretch starting 64 frames
            // into the chunk is written from float 128, left at even places and right at odd ones.
            float* out = stream->samples + 2 * (at - frame);
            fluid_synth_write_float(stream->synth, (int)(until - at), out, 0, 2, out, 1, 2);
            at = until;
        }
        frame += kChunkFrames;
        int error = 0;
        // The blocking write paces the loop, as it returns only once the server has taken the
        // chunk. An error ends the thread.
        if (pa_simple_write(stream->pulse, stream->samples, sizeof stream->samples, &error) < 0) break;
    }
}

}  // namespace

PulseSynthStream* pulseSynthStreamOpen(double sampleRate) {
    pa_sample_spec sampleFormat{};
    sampleFormat.format = PA_SAMPLE_FLOAT32NE;
    sampleFormat.channels = 2;
    sampleFormat.rate = (uint32_t)sampleRate;
    constexpr uint32_t kFrameBytes = 2 * sizeof(float);
    pa_buffer_attr buffer{};
    buffer.maxlength = (uint32_t)-1;
    // The sizes are in bytes: 2048 frames x 2 chunks x 8 bytes make 32768. Fields set to -1 leave
    // the choice to the server.
    buffer.tlength = kChunkFrames * kBufferedChunks * kFrameBytes;
    buffer.prebuf = (uint32_t)-1;
    buffer.minreq = kChunkFrames * kFrameBytes;
    buffer.fragsize = (uint32_t)-1;
    int error = 0;
    pa_simple* pulse = pa_simple_new(nullptr, "Snowlark", PA_STREAM_PLAYBACK, nullptr, "Music", &sampleFormat, nullptr,
                                     &buffer, &error);
    if (!pulse) return nullptr;
    PulseSynthStream* stream = new PulseSynthStream{};
    stream->pulse = pulse;
    stream->clock.framesPerSecond = sampleRate;
    stream->clock.bufferFrames = kChunkFrames * kBufferedChunks;
    return stream;
}

int pulseSynthStreamStart(PulseSynthStream* stream, fluid_synth_t* synth) {
    stream->synth = synth;
    stream->running.store(true);
    // The synthesizer and the flag must be set before this, since the thread reads both at once.
    stream->thread = std::thread(render, stream);
    return 1;
}

void pulseSynthStreamClose(PulseSynthStream* stream) {
    stream->running.store(false);
    // The flag is read once per chunk, so this can wait for a write to finish. A stream never
    // started has no thread to join. The synthesizer is not freed here.
    if (stream->thread.joinable()) stream->thread.join();
    pa_simple_free(stream->pulse);
    delete stream;
}

void pulseSynthStreamShort(PulseSynthStream* stream, uint32_t message) {
    TimedMidi timed{};
    timed.arrivalNs = nowNs();
    timed.kind = TimedMidiShort;
    timed.message = message;
    timedMidiPush(&stream->queue, timed);
}

void pulseSynthStreamLong(PulseSynthStream* stream, const uint8_t* bytes, size_t count) {
    // Too long for the message's fixed array: it goes to the synthesizer at once on the caller's
    // thread, without waiting for messages already queued.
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
