// Modal dialogs in GTK 3 from a dialog template (see platform/dialog.h for
// what the functions do).
#pragma once
#include "platform/dialog.h"

#include <cstdint>

// Where the dialog finds its icons.
void dialogGtkSetResources(int (*findResource)(int type, int id, const uint8_t** data, uint32_t* size));
intptr_t dialogGtkBox(const uint8_t* templateData, uint32_t templateSize, DialogProc proc, Language language);
void dialogGtkSetTexts(WindowHandle dialog, const char* caption, const char* const* texts, int count);
intptr_t dialogGtkSendItemMessage(WindowHandle dialog, int controlId, uint32_t message, uintptr_t wParam,
                                  intptr_t lParam);
int dialogGtkEnd(WindowHandle dialog, intptr_t result);
