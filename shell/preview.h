// The still picture of the preview window.
#pragma once
#include "platform/handles.h"

// Paints bitmap 201 stretched over the whole preview window.
void paintPreview(WindowHandle window);
