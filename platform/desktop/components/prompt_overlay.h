// The password prompt over a saver that covers a Wayland compositor's outputs
// on the overlay layer: no window can stack above that layer, so the prompt
// becomes a surface of that layer on the output that shows the scene (whose
// surface steps down to the layer below meanwhile) and takes the keyboard.
#pragma once
#include <gtk/gtk.h>

// The saver names the scene's output to the prompt by the position of its
// top left corner in the compositor's layout, "X,Y".
constexpr const char* kPromptOutputVariable = "SNOWLARK_PROMPT_OUTPUT";

// 1 when the prompt is to go on the overlay layer: the saver covers the
// outputs there and the display offers the layer shell.
int promptOnOverlay();
// Puts a toplevel window not yet shown on the overlay layer of that output.
void placeOnOverlay(GtkWindow* window);
