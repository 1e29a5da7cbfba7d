// The page's entry points. The page's script calls them from its animation
// callback and its input handlers: the shell's saver window runs as in `/s`
// (saver behaviour) or as a hosted scene that input does not end, its frame
// timer and the music's timer run at their deadlines on page time, and the
// finished frame is handed to the canvas.
#include "music/midi_sequencer.h"
#include "platform/web/web_platform.h"
#include "platform/windowing.h"
#include "render/screen_geometry.h"
#include "scene/scene.h"
#include "shell/settings_overrides.h"
#include "shell/settings_store.h"
#include "shell/settings_texts.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "texts/texts.h"

#include <emscripten.h>

namespace {

int gEnded = 0;
int gPointerSeen = 0;
uint32_t gRgba[kScreenWidth * kScreenHeight];

const TextTable* gTexts = &kEnglishTexts;

// The texts the page itself shows, by the number its script asks for.
constexpr TextKey kPageTexts[] = {TextPageMusicHint, TextPageClickToReturn};

// The page's address may choose the language (lang=en|ja); else the browser's.
EM_JS(void, webLanguages, (char* chosen, char* browser, int capacity), {
    stringToUTF8(new URLSearchParams(location.search).get("lang") || "", chosen, capacity);
    stringToUTF8(navigator.language || "", browser, capacity);
});

int64_t tickOf(uintptr_t user) { return ((const MidiSequencer*)user)->songTick; }

void dispatchPosted() {
    WindowMessage message;
    while (web::takePosted(&message)) platDispatchMessage(&message);
    if (web::quitPosted()) gEnded = 1;
}

// 5 bits to 8 the way displays widen them: the top bits repeated below.
uint32_t widen(uint32_t five) { return (five << 3) | (five >> 2); }

}  // namespace

extern "C" {

// Sets the scene up at page time 0. saver: the close rules of `/s`; else a
// hosted scene. Each setting -1 keeps the stored one; remember stores the
// result as the page's settings. 1 ok, 0 failed.
EMSCRIPTEN_KEEPALIVE int snowlark_start(int saver, double startSeconds, int characters, int background, int music,
                                        int remember) {
    gShell.saverMode = saver ? Saver : Hosted;
    gShell.hostWindow = platHostWindowFromEnvironment();
    gShell.overrides = SettingsOverrides{(int16_t)characters, (int16_t)background, (int16_t)music};
    gShell.appActive = 1;
    stepped::setStartSeconds((int64_t)startSeconds);
    stepped::setNowMs(0);
    web::sendMidiToPage(tickOf);
    if (remember) {
        SaverSettings settings;
        if (GetRegData(&settings, SETTINGS_VALUE)) {
            applySettingsOverrides(&settings, gShell.overrides);
            SetRegData(&settings, SETTINGS_VALUE);
        }
    }
    const int failed = saver ? createSaverWindow(0) : createHostedWindow();
    // Frame n at n periods, as the recorder draws them, the first one at once.
    web::frameTimerDueNow();
    return failed == 0;
}

// Runs what is due up to page time nowMs: posted input first, then the frame
// and the music's callbacks in the order of their deadlines (a frame before a
// callback due at the same moment). Returns 1 when a frame was presented, 0
// when none was, -1 once the window is gone.
EMSCRIPTEN_KEEPALIVE int snowlark_advance(double nowMs) {
    if (gEnded) return -1;
    const int64_t now = (int64_t)nowMs;
    int drawn = 0;
    dispatchPosted();
    while (!gEnded) {
        int64_t frameDue = 0, timerDue = 0;
        uintptr_t frameId = 0;
        const int frame = web::frameTimerDue(&frameDue, &frameId) && frameDue <= now;
        const int timer = stepped::nextTimerDue(&timerDue) && timerDue <= now;
        if (frame && (!timer || frameDue <= timerDue)) {
            stepped::setNowMs(frameDue);
            web::frameTimerDelivered(now);
            const WindowMessage tick = {web::saverWindow(), WM_TIMER, frameId, 0};
            platDispatchMessage(&tick);
            drawn = 1;
        } else if (timer) {
            stepped::runNextTimer();
        } else {
            break;
        }
        dispatchPosted();
    }
    stepped::setNowMs(now);
    return gEnded ? -1 : drawn;
}

// Frames drawn so far: the index of the last one plus 1.
EMSCRIPTEN_KEEPALIVE int snowlark_frame_counter() { return (int)gSaverScene.frameCounter; }

// The last frame as it is in the back buffer (bottom-up 5-5-5, 640 x 480),
// or 0 when none was presented.
EMSCRIPTEN_KEEPALIVE const uint16_t* snowlark_back_buffer() {
    const uint16_t* bits;
    int width, height;
    if (!web::presentedFrame(&bits, &width, &height) || width != kScreenWidth || height != kScreenHeight)
        return nullptr;
    return bits;
}

// The last frame as top-down RGBA for the canvas, or 0 when none was presented.
EMSCRIPTEN_KEEPALIVE const uint32_t* snowlark_rgba() {
    const uint16_t* bits = snowlark_back_buffer();
    if (!bits) return nullptr;
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint16_t* row = bits + (size_t)(kScreenHeight - 1 - y) * kScreenWidth;
        uint32_t* out = gRgba + (size_t)y * kScreenWidth;
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint32_t p = row[x];
            out[x] = widen((p >> 10) & 31) | widen((p >> 5) & 31) << 8 | widen(p & 31) << 16 | 0xFF000000u;
        }
    }
    return gRgba;
}

// Input from the page, posted to the saver window as the desktop posts it.
// x and y are in the scene's pixels.
EMSCRIPTEN_KEEPALIVE void snowlark_input(int message, int wParam, int x, int y) {
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
        // A page learns where the pointer is only when it first moves: that
        // is where it was when the scene started, as far as the close rules go.
        if (!gPointerSeen) gShell.startCursorPos = Point32{x, y};
        gPointerSeen = 1;
        web::setCursorPos(x, y);
    }
    platPostMessage(web::saverWindow(), (uint32_t)message, (uintptr_t)wParam, makePointParam(x, y));
}

EMSCRIPTEN_KEEPALIVE int snowlark_cursor_shown() { return web::cursorShown(); }

// Chooses the texts' language once, before the page shows any.
EMSCRIPTEN_KEEPALIVE void snowlark_choose_language() {
    char chosen[32], browser[32];
    webLanguages(chosen, browser, (int)sizeof chosen);
    gTexts = &textTable(languageFromEnvironment(chosen, browser, nullptr, nullptr, nullptr));
}

// A text of the page (0 the music's hint, 1 the blank's), in Shift_JIS: the
// browser's own decoder reads it.
EMSCRIPTEN_KEEPALIVE const char* snowlark_text(int which) {
    if (which < 0 || which >= (int)(sizeof kPageTexts / sizeof kPageTexts[0])) return "";
    return textOf(*gTexts, kPageTexts[which]);
}

}  // extern "C"
