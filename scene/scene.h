// Set-up, per-frame composition and teardown of the full-screen scene.
#pragma once
#include "platform/handles.h"

int setupScene(WindowHandle window, InstanceHandle instance);  // 1 ok, 0 failed
void drawFrame(WindowHandle window, InstanceHandle instance);
void teardownScene(WindowHandle window);
