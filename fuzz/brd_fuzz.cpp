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
#include "scene/scene_state.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr int kFrames = 24;

int prepare() {
    setPixelFormatMasks(0x7C00, 0x03E0, 0x001F);
    createSurface(&sceneSurface(BackBuffer), 16, 640, 480);
    createSurface(&sceneSurface(GroundStrip), 16, 640, 30);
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

    if (loadCharacterSheet(1)) {
        resetActor(&gActors[0]);
        resetActor(&gActors[1]);
        for (int frame = 0; frame < kFrames; ++frame) stepActors();
    }
    destroySurface(&sceneSurface(SheetSurface));
    destroySurface(&sceneSurface(SheetMask));
    destroyCharacterSheet(&gCharacterSheet);
    scripted::record = scripted::Record{};
    return 0;
}
