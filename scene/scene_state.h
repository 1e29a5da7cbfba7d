// The scene's own process-wide state: the surface table and the frame counter.
// Each subsystem keeps the rest of the scene's state beside its own code.
#pragma once
#include "render/surface.h"
#include <cstdint>

enum SurfaceId : int {
    BackBuffer = 0,
    Composite = 1,
    GroundStrip = 2,
    SheetSurface = 3,
    SheetMask = 4,
    WipeMask = 5,
    BackgroundPicture = 6,
    FlakeSpriteFirst = 7,   // the full-strength glow
    FlakeSpriteLast = 39,   // 7..39: the glow and its 32 graded copies
    SurfaceSlotCount = 48,  // 40..47 are never created
};

struct MidiSequencer;

struct SceneState {
    Surface surfaces[SurfaceSlotCount];
    int64_t frameCounter;
    uintptr_t font;
    MidiSequencer* sequencer;  // null when music is off
};

extern SceneState gScene;

inline Surface& sceneSurface(int id) { return gScene.surfaces[id]; }
