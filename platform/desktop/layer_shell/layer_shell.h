// The full-screen saver in a Wayland session whose compositor offers the
// layer shell: a surface on the overlay layer of every output, anchored to
// all four edges, the scene on one output and black on the others, outputs
// that come and go followed. It lives in a module of its own,
// lib/snowlark-layers.so (GTK 3 with gtk-layer-shell), loaded only in such a
// session, so that an X11 start of the saver loads neither.
#pragma once

// What reaches the program from the surfaces. Positions are in the scene
// surface's pixels; input on a black output is placed outside the scene's
// own area, beside it, as the outputs lie.
enum LayerInputKind { LayerKey = 1, LayerMotion = 2, LayerButton = 3, LayerWheel = 4 };

struct LayerInput {
    int kind;
    unsigned key;  // a key's symbol: Latin-1 keys as their character
    int button;    // 1 left, 2 middle, 3 right
    int x, y;
};

struct LayerShellHost {
    int stopPipe;                // read end of the stop-signal pipe, -1 none
    void (*stopPipeReadable)();  // drains the pipe and ends the program
};

struct LayerShell {
    // Covers every output. 1 done.
    int (*cover)(const char* title);
    void (*uncover)();
    // Serves the compositor's events until input arrives, the time is up or
    // the scene's surface needs a full redraw.
    void (*wait)(int timeoutMs);
    // 1 and the oldest input not yet taken.
    int (*takeInput)(LayerInput* input);
    // The scene surface's size in pixels (its output's scale applied).
    void (*sceneSize)(int* width, int* height);
    // 1 once after the scene surface was resized or moved to another output.
    int (*takeResized)();
    // The 32-bit x8r8g8b8 frame to fill before show (width x height, rows
    // `*pitch` bytes apart); nullptr when it cannot be had.
    void* (*frameBits)(int width, int height, int* pitch);
    // Shows the frame scaled into the area (scene pixels), black around it.
    void (*show)(int x, int y, int width, int height);
    // While a prompt of ours must take the keyboard: 1 lets go of it, 0 takes it back.
    void (*releaseKeyboard)(int release);
};

// The module's one export: nullptr when there is no Wayland display or its
// compositor offers no layer shell.
constexpr const char* kLayerShellEntry = "snowlarkLayerShellOpen";
using LayerShellOpen = const LayerShell* (*)(const LayerShellHost* host);
