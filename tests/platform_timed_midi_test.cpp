// Messages played from a sound thread that renders ahead in large chunks: a
// simulated device asks for chunks as its buffer drains, messages arrive on
// a steady beat, and each is played on the block the stream clock picks.
// The beat must come out of the device with its spacing kept, and the delay
// must not grow when the device's clock is slow or the device stalls.
#include "platform/desktop/music_module/timed_midi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double kRate = 44100.0;
constexpr int kChunk = 2048;
constexpr int kBufferFrames = 2 * kChunk;
constexpr int kBlock = 64;
constexpr int64_t kMs = 1000000;

struct Device {
    const char* name;
    double clockError;   // the device plays this much faster (+) or slower (-) than our clock
    double jitterMs;     // the sound thread wakes up to this late
    double stallAtS;     // the device stops playing for stallMs at this time (0: never)
    double stallMs;
    int beatMs;          // a message arrives every beatMs
    double startMs;      // the first chunk is rendered this long after the first message (0: before it)
};

struct Played {
    int64_t arrivalNs;
    double playedNs;  // when the device plays it
};

// Runs `seconds` of the stream; returns every message with its playing time
// and counts the renders.
std::vector<Played> simulate(const Device& device, double seconds, int* renders) {
    std::mt19937 random(1225);
    std::uniform_real_distribution<double> late(0.0, device.jitterMs * kMs);
    double deviceRate = kRate * (1.0 + device.clockError);
    double stallAt = device.stallAtS * 1e9, stall = device.stallMs * kMs;
    double start = device.startMs * kMs;
    // The wall time at which the device plays frame f (played frames start at
    // `start` once the buffer is first full; a stall delays everything after it).
    auto playTime = [&](double frame) {
        double t = start + frame / deviceRate * 1e9;
        return (stallAt > 0 && t >= stallAt) ? t + stall : t;
    };
    auto queue = std::make_unique<TimedMidiQueue>();
    StreamClock clock{kRate, kBufferFrames, 0, 0, 0};
    std::vector<Played> played;
    int64_t nextArrival = 0;
    int64_t endNs = (int64_t)(seconds * 1e9);
    for (int64_t first = 0; ; first += kChunk) {
        // The chunk is rendered once the device has room for it.
        double roomAt = first < kBufferFrames ? start - 1.0 * kMs : playTime((double)(first + kChunk - kBufferFrames));
        int64_t now = (int64_t)(roomAt + late(random));
        if (now > endNs) break;
        for (; nextArrival <= now; nextArrival += device.beatMs * kMs) {
            TimedMidi message{};
            message.arrivalNs = nextArrival;
            EXPECT_EQ(timedMidiPush(queue.get(), message), 1);
        }
        int64_t oldest = INT64_MAX;
        if (!clock.anchored) timedMidiOldest(queue.get(), &oldest);
        streamClockAnchor(&clock, now, first, kChunk, oldest);
        // As the sound thread does: play what is due, render a stretch.
        int64_t chunkEnd = first + kChunk;
        for (int64_t at = first; at < chunkEnd;) {
            TimedMidi message;
            while (timedMidiPopBefore(queue.get(), streamClockArrivalOf(&clock, at + kBlock), &message))
                played.push_back({message.arrivalNs, playTime((double)at)});
            int64_t until = timedMidiRenderUntil(queue.get(), &clock, at, kBlock, chunkEnd);
            EXPECT_EQ(until % kBlock, 0);
            EXPECT_GT(until, at);
            EXPECT_LE(until, chunkEnd);
            at = until;
            *renders += 1;
        }
    }
    return played;
}

const Device kDevices[] = {
    {"steady", 0.0, 0.0, 0, 0, 10, 0},
    {"late wake-ups", 0.0, 4.0, 0, 0, 10, 0},
    {"device clock 0.1 % fast", 0.001, 2.0, 0, 0, 10, 0},
    {"device clock 0.1 % slow", -0.001, 2.0, 0, 0, 10, 0},
    {"odd beat", 0.0, 2.0, 0, 0, 7, 0},
    {"stall of 300 ms", 0.0, 2.0, 20, 300, 10, 0},
    {"sound thread ready 400 ms late", 0.0, 2.0, 0, 0, 10, 400},
};

TEST(TimedMidi, TheBeatKeepsItsSpacingAndTheDelayStaysBounded) {
    for (const Device& device : kDevices) {
        SCOPED_TRACE(device.name);
        int renders = 0;
        std::vector<Played> played = simulate(device, 240, &renders);
        ASSERT_GT(played.size(), 100000u / (size_t)device.beatMs);
        // A stretch from one message to the next, not a render a block.
        EXPECT_LT(renders, (int)(played.size() + 240 * kRate / kChunk) + 10);
        double stallAt = device.stallAtS * 1e9;
        double worstSpacingMs = 0, worstEarlyMs = 1e9;
        for (size_t i = 1; i < played.size(); ++i) {
            // Silence from the device itself is not ours to keep.
            if (stallAt > 0 && played[i - 1].playedNs < stallAt + device.stallMs * kMs && played[i].playedNs >= stallAt)
                continue;
            double heard = played[i].playedNs - played[i - 1].playedNs;
            double sent = (double)(played[i].arrivalNs - played[i - 1].arrivalNs);
            worstSpacingMs = std::max(worstSpacingMs, std::fabs(heard - sent) / kMs);
        }
        for (const Played& p : played)
            if (p.arrivalNs > 0) worstEarlyMs = std::min(worstEarlyMs, (p.playedNs - (double)p.arrivalNs) / kMs);
        // One block, and what late wake-ups move the clock by.
        EXPECT_LE(worstSpacingMs, kBlock / kRate * 1000 + device.jitterMs + 0.5);
        // Nothing is played before it was sent.
        EXPECT_GE(worstEarlyMs, 0.0);
        // At the end the delay is back to what the buffer holds, a chunk in
        // rendering and the wake-ups' lateness.
        double worstEndDelayMs = 0;
        for (const Played& p : played)
            if (p.arrivalNs >= 230 * 1000 * kMs)
                worstEndDelayMs = std::max(worstEndDelayMs, (p.playedNs - (double)p.arrivalNs) / kMs);
        EXPECT_LE(worstEndDelayMs, (kBufferFrames + kChunk + kBlock) / kRate * 1000 + device.jitterMs + 5);
    }
}

TEST(TimedMidi, QueueGivesBackInOrderWhatArrivedBeforeTheTime) {
    auto queue = std::make_unique<TimedMidiQueue>();
    for (int i = 0; i < 3; ++i) {
        TimedMidi message{};
        message.arrivalNs = 10 * i;
        message.message = (uint32_t)(0x90 + i);
        ASSERT_EQ(timedMidiPush(queue.get(), message), 1);
    }
    TimedMidi out;
    EXPECT_EQ(timedMidiPopBefore(queue.get(), 0, &out), 0);
    ASSERT_EQ(timedMidiPopBefore(queue.get(), 11, &out), 1);
    EXPECT_EQ(out.message, 0x90u);
    ASSERT_EQ(timedMidiPopBefore(queue.get(), 11, &out), 1);
    EXPECT_EQ(out.message, 0x91u);
    EXPECT_EQ(timedMidiPopBefore(queue.get(), 11, &out), 0);
    ASSERT_EQ(timedMidiPopBefore(queue.get(), 1000, &out), 1);
    EXPECT_EQ(out.message, 0x92u);
}

TEST(TimedMidi, AFullQueueRefusesAndWrapsAround) {
    auto queue = std::make_unique<TimedMidiQueue>();
    TimedMidi message{};
    for (size_t i = 0; i < kTimedMidiSlots; ++i) {
        message.arrivalNs = (int64_t)i;
        ASSERT_EQ(timedMidiPush(queue.get(), message), 1);
    }
    EXPECT_EQ(timedMidiPush(queue.get(), message), 0);
    TimedMidi out;
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(timedMidiPopBefore(queue.get(), INT64_MAX, &out), 1);
        message.arrivalNs = (int64_t)kTimedMidiSlots + round;
        ASSERT_EQ(timedMidiPush(queue.get(), message), 1);
    }
    int64_t last = -1;
    size_t count = 0;
    while (timedMidiPopBefore(queue.get(), INT64_MAX, &out)) {
        EXPECT_GT(out.arrivalNs, last);
        last = out.arrivalNs;
        ++count;
    }
    EXPECT_EQ(count, kTimedMidiSlots);
}

}  // namespace
