// Everything one run of the scene holds, made at set-up and handed to every
// frame and to the teardown. Zero before the first set-up; the set-up does
// not clear it, so what it does not set (the background's phase and picture,
// the flakes, the wind) carries over from a previous run in the same record.
#pragma once
#include "characters/actor.h"
#include "characters/character_sheet.h"
#include "platform/handles.h"
#include "render/surface.h"
#include "scene/background.h"
#include "scene/saver_settings.h"
#include "snow/flake_sprites.h"
#include "snow/flakes.h"
#include "snow/wind_field.h"

#include <cstdint>

struct MidiSequencer;

struct Scene {
    SaverSettings settings;  // as handed over at set-up
    DcHandle windowDc;       // where the finished frames go

    // The surfaces, in the order they are released.
    Surface backBuffer;         // the frame being drawn
    Surface composite;          // the background as it stands in this frame
    Surface groundStrip;        // the settled snow
    Surface sheetPicture;       // the character sheet
    Surface wipeMask;           // the 16 dither tiles of the wipe
    Surface backgroundPicture;  // the current station picture
    FlakeSprites flakeSprites;
    PixelFormat pixelFormat;  // measured on the back buffer at set-up

    BackgroundState background;
    FlakePool flakes;
    WindField wind;
    Actor actors[2];
    CharacterSheet* sheet;     // made at set-up, freed at teardown
    MidiSequencer* sequencer;  // only while music plays

    int64_t frameCounter;
    uintptr_t font;
    uintptr_t frameTimer;   // the timer that drives the frames, for its owner to stop
    Point32 startCursorPos; // where the pointer was at set-up
};
