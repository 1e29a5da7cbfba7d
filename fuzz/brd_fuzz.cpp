// Feeds arbitrary bytes to the character sheet loader as raw resource 300 and,
// when the block is accepted, walks both actors over it for a few frames, so
// that every table lookup the actors make is exercised on whatever passed
// the loader's checks.
#include "characters/actor.h"
#include "characters/character_sheet.h"
#include "platform/resources.h"
#include "platform/scripted/scripted_platform.h"
#include "render/pixel_format.h"
#include "render/surface.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr int kFrames = 24;

// What the actors draw on, kept from one input to the next; the sheet's
// picture is made afresh for every input.
Surface gBack, gStrip, gSheetPicture;
CharacterSheet* gSheet;
Actor gActors[2];
const PixelFormat kFormat = pixelFormatFromMasks(0x7C00, 0x03E0, 0x001F);

int prepare() {
    createSurface(&gBack, 16, 640, 480, kJapaneseTexts);
    createSurface(&gStrip, 16, 640, 30, kJapaneseTexts);
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int ready = prepare();
    (void)ready;
    if (size > (1u << 20)) return 0;
    // A fresh vector of exactly the input's size, so any read past the block
    // is caught.
    const std::pair<int, int> key = {ResourceRcdata, kSheetResourceId};
    scripted::script.replacedResources.erase(key);
    scripted::script.replacedResources.emplace(key, std::vector<uint8_t>(data, data + size));

    if (loadCharacterSheet(&gSheet, &gSheetPicture, kFormat, kJapaneseTexts)) {
        resetActor(&gActors[0]);
        resetActor(&gActors[1]);
        const ActorCanvas canvas = {&gBack, &gStrip, &gSheetPicture, kFormat};
        for (int frame = 0; frame < kFrames; ++frame) stepActors(gActors, *gSheet, canvas);
    }
    destroySurface(&gSheetPicture);
    destroyCharacterSheet(&gSheet);
    scripted::record = scripted::Record{};
    return 0;
}
