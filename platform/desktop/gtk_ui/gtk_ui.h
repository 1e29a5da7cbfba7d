// The desktop's GTK windows (message boxes, the settings dialog) and the GLib
// hooks that GTK loops need live in a module of their own, lib/snowlark-gtk.so,
// loaded the first time one of them is needed. Linked into the program, GTK
// and its forty-odd libraries would be loaded at every start of the saver,
// which usually shows none of them. The module gets what it needs of the
// program through GtkUiHost and knows nothing else of it.
#pragma once
#include "platform/dialog.h"
#include "platform/handles.h"
#include "platform/windowing.h"

#include <cstdint>

struct GtkUiHost {
    int (*findResource)(int type, int id, const uint8_t** data, uint32_t* size);
    int (*getMessage)(WindowMessage* message);
    intptr_t (*dispatchMessage)(const WindowMessage* message);
    int stopPipe;                // read end of the stop-signal pipe, -1 none
    void (*stopPipeReadable)();  // drains the pipe and ends the program
};

struct GtkUi {
    // 1 shown; 0 no display. raiseAbove: the saver runs, so the box goes
    // above it and takes keyboard and pointer.
    int (*messageBox)(const char* textSjis, const char* captionSjis, int raiseAbove);
    // As platDialogBox, from the template's bytes.
    intptr_t (*dialogBox)(const uint8_t* templateData, uint32_t templateSize, DialogProc proc, Language language);
    intptr_t (*sendDlgItemMessage)(WindowHandle dialog, int controlId, uint32_t message, uintptr_t wParam,
                                   intptr_t lParam);
    int (*endDialog)(WindowHandle dialog, intptr_t result);
    // Serves the saver's message queue from the GLib main loop, up to each
    // frame tick, every periodMs while a loop of someone else's runs (a
    // password component's): an id for stopPump.
    unsigned (*startPump)(unsigned periodMs);
    void (*stopPump)(unsigned id);
    // As platSetDialogTexts.
    void (*setDialogTexts)(WindowHandle dialog, const char* caption, const char* const* texts, int count);
};

// The module's one exported function: sets the module up once (the stop
// signal's watch on GLib's main context) and hands back its functions.
constexpr const char* kGtkUiEntry = "snowlarkGtkUiOpen";
using GtkUiOpen = const GtkUi* (*)(const GtkUiHost* host);
