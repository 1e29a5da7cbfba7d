// Playback: the MIDI output, the periodic timer, the tick loop that sends the
// events falling due, and stop.
#include "music/sequencer_playback.h"

#include "music/smf_reader.h"
#include "platform/midi_out.h"
#include "platform/periodic_timer.h"

#include <cstring>

namespace {

constexpr uint32_t kShortestPeriodMs = 10;
constexpr uint32_t kTimerResolutionMs = 1000;
constexpr float kFadePlaying = 100.0f;
constexpr float kFadeStopping = -127.0f;
constexpr uint8_t kGmSystemOn[6] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
constexpr uint8_t kVolumeController = 7;
// The fastest tempo whose beats per minute fit in 16 bits (60000000 / 916).
constexpr uint32_t kFastestTempoMicros = 916;

void sendShort(MidiSequencer* seq, uint8_t status, uint8_t data1, uint8_t data2) {
    platMidiOutShortMsg(seq->midiOut, (uint32_t)status | ((uint32_t)data1 << 8) | ((uint32_t)data2 << 16));
}

// Sends the first `length` bytes of the long-message buffer as one message.
void sendLong(MidiSequencer* seq, uint32_t length) {
    seq->longMessage.bufferLength = length;
    platMidiOutPrepareHeader(seq->midiOut, &seq->longMessage);
    platMidiOutLongMsg(seq->midiOut, &seq->longMessage);
}

int overran(const TrackState* track) { return track->position > track->length; }

// Skips n bytes of the current track; a skip past the end ends the track.
void skipBytes(TrackState* track, uint32_t n) {
    if (n > track->length - track->position)
        track->position = track->length + 1;
    else
        track->position += n;
}

void releaseBusy(MidiSequencer* seq) {
    seq->busy.store(0);
    seq->busy.notify_all();
}

// The stop of the song. From outside the timer thread it first keeps every
// further callback out and waits for a running one, so that the timer it
// kills is the last one and no callback sends after the device closed.
int stopPlayback(MidiSequencer* seq, int onTimerThread) {
    if (seq->fileHeader.trackCount == 0) return 0;
    if (!onTimerThread) {
        seq->stopRequested.store(1);
        seqWaitForCallback(seq);
    }
    if (seq->timerId) {
        platTimeKillEvent(seq->timerId);
        seq->timerId = 0;
    }
    if (seq->midiOut) {
        seq->fadeLevel = kFadeStopping;
        seqSendScaledVolumes(seq);
        platMidiOutUnprepareHeader(seq->midiOut, &seq->longMessage);
        platMidiOutReset(seq->midiOut);
        seq->longBuffer[0] = 0xF7;
        sendLong(seq, 1);
        seqCloseDevice(seq);
    }
    seq->stopped.store(1);
    if (!onTimerThread) seq->stopRequested.store(0);
    return 1;
}

void sendSystemExclusive(MidiSequencer* seq) {
    TrackState* track = seq->currentTrack;
    seqReadVarLen(seq);  // the declared length: the message runs through its F7
    uint32_t count = 1;
    int fits = 1;
    seq->longBuffer[0] = 0xF0;
    for (;;) {
        uint8_t byte = seqReadByte(seq);
        if (overran(track)) return;  // no F7 before the end of the track
        if (count < kLongMessageBytes)
            seq->longBuffer[count] = byte;
        else
            fits = 0;
        count += 1;
        if (byte == 0xF7) break;
    }
    if (fits) sendLong(seq, count);  // a message larger than the buffer is dropped
}

void sendEscapedBytes(MidiSequencer* seq) {
    TrackState* track = seq->currentTrack;
    uint32_t n = seqReadVarLen(seq);
    if (overran(track)) return;
    if (n > track->length - track->position || n >= kLongMessageBytes) {
        skipBytes(track, n);  // truncated or larger than the buffer: dropped
        return;
    }
    seq->longBuffer[0] = 0xF7;
    memcpy(seq->longBuffer + 1, track->data + track->position, n);
    track->position += n;
    sendLong(seq, n + 1);
}

void readMetaEvent(MidiSequencer* seq) {
    TrackState* track = seq->currentTrack;
    uint8_t type = seqReadByte(seq);
    uint32_t n = seqReadVarLen(seq);
    if (overran(track)) return;
    if (type == 0x2F) {
        track->ended = 1;  // its data bytes are not skipped
        return;
    }
    if (type != 0x51 || n < 3) {
        skipBytes(track, n);
        return;
    }
    uint32_t micros = (uint32_t)seqReadByte(seq) << 16;
    micros |= (uint32_t)seqReadByte(seq) << 8;
    micros |= seqReadByte(seq);
    skipBytes(track, n - 3);
    if (overran(track) || micros == 0) return;  // a tempo of 0 has no meaning: kept as it was
    seq->bpm = (uint16_t)(60000000u / (micros < kFastestTempoMicros ? kFastestTempoMicros : micros));
    seqStartTimer(seq);
}

}  // namespace

int seqStop(MidiSequencer* seq) { return stopPlayback(seq, 0); }

void seqWaitForCallback(MidiSequencer* seq) {
    while (seq->busy.load()) seq->busy.wait(1);
}

int seqPlay(MidiSequencer* seq, int32_t looping) {
    if (seq->fileHeader.trackCount == 0) return 0;
    seqStop(seq);
    seq->fadeLevel = kFadePlaying;
    seq->looping = looping;
    seqRewind(seq);
    seqOpenDevice(seq);
    memcpy(seq->longBuffer, kGmSystemOn, sizeof kGmSystemOn);
    sendLong(seq, sizeof kGmSystemOn);
    // The new timer may call back before seqStartTimer has stored its id: held
    // busy until then, such a callback returns at once.
    seq->busy.store(1);
    seqStartTimer(seq);
    releaseBusy(seq);
    return 1;
}

int seqOpenDevice(MidiSequencer* seq) {
    if (seq->midiOut) return 1;
    const uint32_t result = platMidiOutOpen(&seq->midiOut);
    if (result == MidiOk) return 1;
    seq->openFailure = result;
    seq->midiOut = 0;
    seq->stopped.store(1);
    return 0;
}

int seqCloseDevice(MidiSequencer* seq) {
    if (seq->midiOut) {
        platMidiOutClose(seq->midiOut);
        seq->midiOut = 0;
    }
    return 1;
}

int seqStartTimer(MidiSequencer* seq) {
    if (seq->timerId) {
        platTimeKillEvent(seq->timerId);
        seq->timerId = 0;
    }
    // The least whole number of ticks per callback whose period, truncated to
    // whole milliseconds, is at least the shortest period.
    double ticksPerMinute = seq->tempoPercent / 100.0 * seq->bpm * kInternalTicksPerQuarter;
    int32_t k = 1;
    uint32_t period = 0;
    for (;; ++k) {
        period = (uint32_t)(k * 60000.0 / ticksPerMinute);
        if (period >= kShortestPeriodMs) break;
    }
    seq->ticksPerCallback = k;
    seq->timerId = platTimeSetEvent(period, kTimerResolutionMs, seqOnTimer, (uintptr_t)seq, TimerPeriodic);
    if (seq->timerId == 0) {
        seq->stopped.store(1);
        return 0;
    }
    return 1;
}

void seqOnTimer(uint32_t timerId, uint32_t message, uintptr_t user, uintptr_t reserved1, uintptr_t reserved2) {
    (void)message;
    (void)reserved1;
    (void)reserved2;
    MidiSequencer* seq = (MidiSequencer*)user;
    // busy is raised before stopped is looked at, so that a stop from the
    // window thread either sees this callback working or keeps it out.
    if (seq->busy.exchange(1)) return;
    if (seq->stopRequested.load()) {
        releaseBusy(seq);
        return;
    }
    if (seq->stopped.load()) {
        // Without a device nothing can start the song again but a new play,
        // which makes a new timer: this one need not wake any more.
        platTimeIdleCallbacks(timerId, TimerIdleForever);
        releaseBusy(seq);
        return;
    }
    if (!seqAdvance(seq)) {
        if (seq->looping) {
            seq->fadeLevel = kFadePlaying;
            seqRewind(seq);
            seqStartTimer(seq);
        } else {
            stopPlayback(seq, 1);
        }
    }
    if (seq->timerId && !seq->stopped.load()) platTimeIdleCallbacks(seq->timerId, seqIdleCallbacks(seq));
    releaseBusy(seq);
}

uint32_t seqIdleCallbacks(const MidiSequencer* seq) {
    // A track whose next event waits w ticks reaches it in the callback
    // w / ticksPerCallback from now; every one before that only counts down.
    uint32_t idle = UINT32_MAX;
    int running = 0;
    uint32_t perCallback = seq->ticksPerCallback > 0 ? (uint32_t)seq->ticksPerCallback : 1;
    for (uint32_t i = 0; i < seq->fileHeader.trackCount; ++i) {
        const TrackState* track = &seq->tracks[i];
        if (track->ended) continue;
        running = 1;
        uint32_t callbacks = track->wait / perCallback;
        if (callbacks < idle) idle = callbacks;
    }
    // Once every track has ended the next callback loops or stops the song.
    if (!running) return 0;
    return idle < TimerIdleForever ? idle : TimerIdleForever - 1;
}

int seqAdvance(MidiSequencer* seq) {
    int running = 0;
    for (int32_t tick = 0; tick < seq->ticksPerCallback; ++tick) {
        for (uint32_t i = 0; i < seq->fileHeader.trackCount; ++i) {
            TrackState* track = &seq->tracks[i];
            seq->currentTrack = track;
            if (track->ended) continue;
            running = 1;
            while (track->wait == 0) {
                seqDispatchEvent(seq);
                if (track->position >= track->length) {
                    track->ended = 1;
                    break;
                }
                track->wait = seqReadWait(seq);
            }
            track->wait -= 1;
        }
        seq->songTick += 1;
    }
    return running;
}

void seqDispatchEvent(MidiSequencer* seq) {
    TrackState* track = seq->currentTrack;
    if (track->position >= track->length) return;  // nothing left to read
    uint8_t status = seqReadByte(seq);
    if (status < 0x80) {
        if (track->runningStatus < 0x80) {
            // A data byte before any status: the track cannot be read on.
            track->position = track->length;
            return;
        }
        status = track->runningStatus;
        track->position -= 1;
    }
    track->runningStatus = status;

    if (status == 0xF0) {
        sendSystemExclusive(seq);
        return;
    }
    if (status == 0xF7) {
        sendEscapedBytes(seq);
        return;
    }
    if (status == 0xFF) {
        readMetaEvent(seq);
        return;
    }
    uint8_t kind = status & 0xF0;
    uint8_t data1 = seqReadByte(seq);
    if (kind == 0xC0 || kind == 0xD0) {
        if (!overran(track)) sendShort(seq, status, data1, 0);
        return;
    }
    uint8_t data2 = seqReadByte(seq);
    if (overran(track)) return;  // an event cut off by the end of the track is not sent
    if (kind == 0xB0 && data1 == kVolumeController) {
        seq->channels[status & 0x0F].volume = data2;
        data2 = (uint8_t)seqScaledVolume(seq, data2);
    }
    sendShort(seq, status, data1, data2);
}

int seqScaledVolume(const MidiSequencer* seq, int value) {
    float scaled = (float)value * seq->masterVolume / 100.0f * seq->fadeLevel / 100.0f;
    int result = (int)scaled;
    if (result < 0) return 0;
    if (result > 127) return 127;
    return result;
}

void seqSendScaledVolumes(MidiSequencer* seq) {
    for (int n = 0; n < kMidiChannels; ++n)
        sendShort(seq, (uint8_t)(0xB0 | n), kVolumeController, (uint8_t)seqScaledVolume(seq, seq->channels[n].volume));
}

int seqAllTracksEnded(const MidiSequencer* seq) {
    if (seq->fileHeader.trackCount == 0) return 0;
    for (uint32_t i = 0; i < seq->fileHeader.trackCount; ++i)
        if (!seq->tracks[i].ended) return 0;
    return 1;
}
