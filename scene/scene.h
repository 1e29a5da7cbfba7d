// Set-up, per-frame composition and teardown of the full-screen scene.
#pragma once
#include "platform/handles.h"
#include "scene/saver_settings.h"
#include "scene/scene_state.h"
#include "texts/texts.h"

// Sets the scene up in `window` with the given settings; frames are presented
// on `windowDc`. 1 ok, 0 failed: what was made stays in `scene` for the
// teardown.
int setupScene(Scene& scene, const SaverSettings& settings, WindowHandle window, DcHandle windowDc, const TextTable& texts);
// One frame, drawn and presented. Does nothing before a set-up.
void drawFrame(Scene& scene);
// Stops the music and releases everything the set-up made; the display mode
// goes back.
void teardownScene(Scene& scene);
