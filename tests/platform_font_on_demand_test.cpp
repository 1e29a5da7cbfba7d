// The saver's synthesizer reads the General MIDI font a preset at a time.
// The carol, played by the sequencer on virtual time, must come out of it
// sample for sample as out of a synth with the whole font, with only the
// presets the carol selects read in; so must small songs that make
// FluidSynth fall back on another preset, play on a channel no program
// change reached, or reset the synth. And the carol must never sound more
// voices at once than the synthesizer keeps.
#include "music/midi_sequencer.h"
#include "platform/common/fluid_gm_synth.h"
#include "platform/desktop/music_module/font_on_demand.h"
#include "platform/desktop/music_module/live_synth_settings.h"
#include "platform/resources.h"
#include "platform/scripted/scripted_music.h"
#include "tests/music_fixtures.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

using namespace music_test;

namespace {

constexpr double kRate = 44100.0;

// A synthesizer with the saver's settings, the font whole or read on demand.
struct Synth {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    FontOnDemand font{};
    int onDemand;
    int peakVoices = 0;

    Synth(int onDemand, int polyphony = 0) : onDemand(onDemand) {
        font.fd = -1;
        setLiveSynthSettings(settings);
        if (polyphony) fluid_settings_setint(settings, "synth.polyphony", polyphony);
        synth = newBareSynth(settings, kRate);
        ok = onDemand ? fontOnDemandOpen(&font, synth, settings, gmSoundFontPath()) : loadGmSoundFont(synth);
    }
    ~Synth() {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        fontOnDemandClose(&font);
    }
    void play(const scripted::MidiCall& call) {
        const std::vector<uint8_t>& b = call.bytes;
        if (call.kind == scripted::MidiCallShort) {
            uint32_t message = b[0] | (b.size() > 1 ? b[1] << 8 : 0) | (b.size() > 2 ? b[2] << 16 : 0);
            if (onDemand)
                fontOnDemandShort(&font, synth, message);
            else
                synthSendShort(synth, message);
        } else if (call.kind == scripted::MidiCallLong) {
            synthSendLong(synth, b.data(), b.size());
        } else if (call.kind == scripted::MidiCallReset) {
            synthSilenceAll(synth);
        }
        peakVoices = std::max(peakVoices, fluid_synth_get_active_voice_count(synth));
    }
    // The presets in the synth's fonts, as bank:program.
    std::set<std::pair<int, int>> presets() const {
        std::set<std::pair<int, int>> out;
        for (int i = 0; i < fluid_synth_sfcount(synth); ++i) {
            fluid_sfont_t* sfont = fluid_synth_get_sfont(synth, i);
            fluid_sfont_iteration_start(sfont);
            while (fluid_preset_t* preset = fluid_sfont_iteration_next(sfont))
                out.insert({fluid_preset_get_banknum(preset), fluid_preset_get_num(preset)});
        }
        return out;
    }
    int ok;
};

struct Playing {
    std::vector<Synth*> synths;
};

void forward(const scripted::MidiCall& call, void* context) {
    for (Synth* s : ((Playing*)context)->synths) s->play(call);
}

int64_t tickOf(uintptr_t user) { return ((const MidiSequencer*)user)->songTick; }

// Plays the song on the synths for `ms` of virtual time, as the offline
// renderer does: the timer's callbacks due, then the audio up to the next
// millisecond. Returns each synth's sound.
std::vector<std::vector<float>> render(const uint8_t* song, uint32_t size, int64_t ms, std::vector<Synth*> synths) {
    scripted::resetMusicPlatform();
    scripted::setMidiTickReader(tickOf);
    Playing playing{synths};
    scripted::setMidiForward(forward, &playing);
    MidiSequencer* seq = seqCreate();
    EXPECT_TRUE(seq && seqLoad(seq, song, size) && seqPlay(seq, 1));
    std::vector<std::vector<float>> sound(synths.size());
    int64_t written = 0;
    for (int64_t now = 0; now < ms; ++now) {
        scripted::manualTimerRunUntil(now + 1);
        int64_t target = (now + 1) * (int64_t)kRate / 1000;
        for (size_t i = 0; i < synths.size(); ++i) {
            std::vector<float>& out = sound[i];
            out.resize((size_t)target * 2);
            float* at = out.data() + written * 2;
            fluid_synth_write_float(synths[i]->synth, (int)(target - written), at, 0, 2, at, 1, 2);
        }
        written = target;
    }
    scripted::setMidiForward(nullptr, nullptr);
    seqDestroy(seq);
    return sound;
}

std::vector<uint8_t> carol() {
    const uint8_t* song = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(platFindResource(ResourceRcdata, 400, &song, &size));
    return std::vector<uint8_t>(song, song + size);
}

// A song of events at its start, then a note held for a second on each
// channel given.
Bytes song(const std::vector<Bytes>& events, const std::vector<uint8_t>& noteChannels) {
    Bytes track = tempo(500000);
    for (const Bytes& e : events) track = cat({track, {0x00}, e});
    for (uint8_t c : noteChannels) track = cat({track, {0x00, (uint8_t)(0x90 | c), 60, 100}});
    uint32_t delta = 960;
    for (uint8_t c : noteChannels) {
        track = cat({track, varLen(delta), {(uint8_t)(0x80 | c), 60, 0}});
        delta = 0;
    }
    return smf({cat({track, endOfTrack(1)})});
}

class PlatformFontOnDemand : public testing::Test {
protected:
    void SetUp() override {
        quietSoundLibraries();
        if (!gmSoundFontPath()) GTEST_FAIL() << "no General MIDI sound font (Debian: timgm6mb-soundfont)";
    }
};

TEST_F(PlatformFontOnDemand, PlaysTheCarolAsTheWholeFontDoes) {
    std::vector<uint8_t> song = carol();
    Synth whole(0), onDemand(1);
    ASSERT_TRUE(whole.ok && onDemand.ok);
    // One pass of the carol (144 s) and a second of the next.
    std::vector<std::vector<float>> sound = render(song.data(), (uint32_t)song.size(), 145000, {&whole, &onDemand});
    ASSERT_EQ(sound[0].size(), sound[1].size());
    EXPECT_TRUE(sound[0] == sound[1]);
    EXPECT_GT(*std::max_element(sound[1].begin(), sound[1].end()), 0.1f);
    // Flute, celesta, strings, choir, harp, horns, bass, bells and the kit.
    const std::set<std::pair<int, int>> selected = {{0, 73}, {0, 8},  {0, 48}, {0, 52}, {0, 46},
                                                    {0, 60}, {0, 32}, {0, 14}, {128, 0}};
    EXPECT_EQ(onDemand.presets(), selected);
}

TEST_F(PlatformFontOnDemand, PicksThePresetTheWholeFontPicks) {
    using Presets = std::set<std::pair<int, int>>;
    struct Case {
        const char* song;
        std::vector<Bytes> events;
        std::vector<uint8_t> noteChannels;
        Presets readIn;
    };
    const Bytes gmOn = {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    // GS reset (FluidSynth takes GS messages only after it), then part 3
    // (channel 2) used for rhythm.
    const Bytes gsReset = {0xF0, 0x0A, 0x41, 0x7F, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    const Bytes rhythmPart = {0xF0, 0x0A, 0x41, 0x7F, 0x42, 0x12, 0x40, 0x13, 0x15, 0x01, 0x17, 0xF7};
    const Case cases[] = {
        {"no program change: the piano, the standard kit on channel 10", {}, {0, 9}, {{0, 0}, {128, 0}}},
        {"a reset after a program change: the piano", {{0xC0, 73}, gmOn}, {0}, {{0, 73}, {0, 0}}},
        {"a bank the font lacks: the program in bank 0", {{0xB2, 0x00, 5}, {0xC2, 48}}, {2}, {{0, 48}}},
        {"a kit the font lacks: the standard kit", {{0xC9, 5}}, {9}, {{128, 0}}},
        {"a kit the font has", {{0xC9, 48}}, {9}, {{128, 48}}},
        {"a drum part made by system exclusive: its kit", {gsReset, rhythmPart, {0xC2, 48}}, {2}, {{0, 48}, {128, 48}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song);
        Bytes image = song(c.events, c.noteChannels);
        Synth whole(0), onDemand(1);
        ASSERT_TRUE(whole.ok && onDemand.ok);
        std::vector<std::vector<float>> sound = render(image.data(), (uint32_t)image.size(), 2500, {&whole, &onDemand});
        EXPECT_TRUE(sound[0] == sound[1]);
        EXPECT_GT(*std::max_element(sound[1].begin(), sound[1].end()), 0.01f);
        EXPECT_EQ(onDemand.presets(), c.readIn);
    }
}

TEST(PlatformLiveSynth, TheCarolNeverNeedsMoreVoicesThanTheSynthKeeps) {
    quietSoundLibraries();
    std::vector<uint8_t> song = carol();
    fluid_settings_t* live = new_fluid_settings();
    setLiveSynthSettings(live);
    int polyphony = 0;
    fluid_settings_getint(live, "synth.polyphony", &polyphony);
    delete_fluid_settings(live);
    // FluidSynth's own 256 voices: as many as the carol sounds at once.
    Synth roomy(1, 256);
    ASSERT_TRUE(roomy.ok);
    render(song.data(), (uint32_t)song.size(), 145000, {&roomy});
    EXPECT_GT(roomy.peakVoices, 0);
    EXPECT_LT(roomy.peakVoices, polyphony);
}

}  // namespace
