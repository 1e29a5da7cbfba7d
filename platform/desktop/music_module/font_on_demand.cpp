#include "platform/desktop/music_module/font_on_demand.h"

#include "platform/common/fluid_gm_synth.h"

#include <fcntl.h>
#include <fluidsynth.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kDrumBank = 128;
// FluidSynth's drum part unless a system exclusive makes another one.
constexpr int kDrumChannel = 9;

// An open image. FluidSynth's file calls are given nothing but a name, so the
// name carries the font and the preset: "<path>#<font>#<bank>#<program>".
// Each preset's image has a name of its own and is the same whenever it is
// opened (FluidSynth opens it again to read samples as the preset is selected).
struct OpenImage {
    const FontOnDemand* font;
    std::vector<uint8_t> presetData;
    int64_t size;
    int64_t at;
};

void* openImage(const char* name) {
    // The last three fields: the path may have a '#' of its own.
    const char* field = name + strlen(name);
    for (int i = 0; i < 3 && field; ++i) field = (const char*)memrchr(name, '#', (size_t)(field - name));
    void* font = nullptr;
    int bank = 0, program = 0;
    if (!field || sscanf(field, "#%p#%d#%d", &font, &bank, &program) != 3 || !font) return nullptr;
    OpenImage* image = new OpenImage{};
    image->font = (const FontOnDemand*)font;
    if (!sf2PresetData(image->font->fd, image->font->layout, bank, program, &image->presetData)) {
        delete image;
        return nullptr;
    }
    image->size = sf2ImageSize(image->font->layout, image->presetData);
    return image;
}

int readImage(void* buffer, fluid_long_long_t count, void* handle) {
    OpenImage* image = (OpenImage*)handle;
    if (count < 0 || !sf2ImageRead(image->font->fd, image->font->layout, image->presetData, image->at, (uint8_t*)buffer,
                                   (size_t)count))
        return FLUID_FAILED;
    image->at += count;
    return FLUID_OK;
}

int seekImage(void* handle, fluid_long_long_t offset, int origin) {
    OpenImage* image = (OpenImage*)handle;
    int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? image->at : origin == SEEK_END ? image->size : -1;
    if (base < 0 || base + offset < 0 || base + offset > image->size) return FLUID_FAILED;
    image->at = base + offset;
    return FLUID_OK;
}

fluid_long_long_t tellImage(void* handle) { return ((OpenImage*)handle)->at; }

int closeImage(void* handle) {
    delete (OpenImage*)handle;
    return FLUID_OK;
}

uint32_t keyOf(int bank, int program) { return (uint32_t)bank << 8 | (uint32_t)program; }

int isIn(const FontOnDemand* font, int bank, int program) {
    for (int i = 0; i < font->presetCount; ++i)
        if (font->presetsIn[i] == keyOf(bank, program)) return 1;
    return 0;
}

// Reads the preset into the synth, once; one the font lacks is only noted.
void loadPreset(FontOnDemand* font, fluid_synth_t* synth, int bank, int program) {
    if (isIn(font, bank, program) || font->presetCount == kFontOnDemandPresets) return;
    font->presetsIn[font->presetCount++] = keyOf(bank, program);
    if (!sf2HasPreset(font->fd, font->layout, bank, program)) return;
    char name[512];
    snprintf(name, sizeof name, "%s#%p#%d#%d", font->path, (void*)font, bank, program);
    fluid_synth_sfload(synth, name, 0);
}

struct Pick {
    int bank, program;  // bank -1: none
};

// The preset FluidSynth's program change picks from the whole font: the
// channel's bank (the drum bank on a drum part), then on the drum bank its
// program 0, on another program `program` of bank 0 and then program 0.
Pick wholeFontPick(const FontOnDemand* font, int bank, int program, int drumPart) {
    int lookupBank = drumPart ? kDrumBank : bank;
    const Pick drums[] = {{kDrumBank, program}, {kDrumBank, 0}};
    const Pick melodic[] = {{lookupBank, program}, {0, program}, {0, 0}};
    const Pick* candidates = lookupBank == kDrumBank ? drums : melodic;
    int count = lookupBank == kDrumBank ? 2 : 3;
    for (int i = 0; i < count; ++i)
        if (sf2HasPreset(font->fd, font->layout, candidates[i].bank, candidates[i].program)) return candidates[i];
    return {-1, -1};
}

int isPick(fluid_preset_t* preset, Pick pick) {
    return preset ? fluid_preset_get_banknum(preset) == pick.bank && fluid_preset_get_num(preset) == pick.program
                  : pick.bank < 0;
}

// A program change with the preset it picks read in first. Whether the
// channel is a drum part is guessed; a pick other than the guess's shows the
// guess wrong (the two kinds' lookups share only a preset they both pick), and
// the other kind's preset is read in and the change made again.
void changeProgram(FontOnDemand* font, fluid_synth_t* synth, int channel, int program) {
    int fontId = 0, bank = 0, current = 0;
    fluid_synth_get_program(synth, channel, &fontId, &bank, &current);
    int drumPart = channel == kDrumChannel;
    Pick pick = wholeFontPick(font, bank, program, drumPart);
    if (pick.bank >= 0) loadPreset(font, synth, pick.bank, pick.program);
    fluid_synth_program_change(synth, channel, program);
    if (isPick(fluid_synth_get_channel_preset(synth, channel), pick)) return;
    Pick other = wholeFontPick(font, bank, program, !drumPart);
    if (other.bank < 0 || isIn(font, other.bank, other.program)) return;
    loadPreset(font, synth, other.bank, other.program);
    fluid_synth_program_change(synth, channel, program);
}

}  // namespace

int fontOnDemandOpen(FontOnDemand* font, fluid_synth_t* synth, fluid_settings_t* settings, const char* path) {
    *font = FontOnDemand{};
    font->path = path;
    font->fd = open(path, O_RDONLY | O_CLOEXEC);
    fluid_sfloader_t* loader = nullptr;
    if (font->fd >= 0 && sf2ReadLayout(font->fd, &font->layout)) loader = new_fluid_defsfloader(settings);
    if (!loader ||
        fluid_sfloader_set_callbacks(loader, openImage, readImage, seekImage, tellImage, closeImage) != FLUID_OK) {
        if (loader) delete_fluid_sfloader(loader);
        fontOnDemandClose(font);
        return 0;
    }
    // Tried before the synth's own loaders, on every font loaded into it.
    fluid_synth_add_sfloader(synth, loader);
    return 1;
}

void fontOnDemandClose(FontOnDemand* font) {
    if (font->fd >= 0) close(font->fd);
    font->fd = -1;
}

void fontOnDemandShort(FontOnDemand* font, fluid_synth_t* synth, uint32_t message) {
    int status = (int)(message & 0xFF);
    int channel = status & 0x0F;
    int program = (int)((message >> 8) & 0x7F);
    int velocity = (int)((message >> 16) & 0x7F);
    if ((status & 0xF0) == 0xC0) {
        changeProgram(font, synth, channel, program);
        return;
    }
    // A reset leaves every channel on program 0 after a lookup of FluidSynth's
    // own, which found only what was read in then.
    if ((status & 0xF0) == 0x90 && velocity > 0 && !fluid_synth_get_channel_preset(synth, channel)) {
        int fontId = 0, bank = 0, current = 0;
        fluid_synth_get_program(synth, channel, &fontId, &bank, &current);
        if (wholeFontPick(font, bank, current, channel == kDrumChannel).bank >= 0 ||
            wholeFontPick(font, bank, current, channel != kDrumChannel).bank >= 0)
            changeProgram(font, synth, channel, current);
    }
    synthSendShort(synth, message);
}
