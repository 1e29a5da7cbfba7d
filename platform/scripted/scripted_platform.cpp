/*
 * Implements the platform calls in memory, steered by `script` and logged in `record`, so a test
 * can run the program's window, drawing and resource code without a desktop. Windows are a handle
 * paired with a procedure; creating, destroying and dispatching call that procedure directly, on
 * the caller's stack. The message loop draws on posted messages, a quit flag, scripted timer ticks
 * and scripted input, and the ticks also move the virtual clock. Drawing is handed to memgdi, with
 * the last presented pixels copied into the record. A test calls reset() first, then fills in the
 * script, because reset() clears it.
 */
#include "platform/scripted/scripted_platform.h"

#include "platform/clock.h"
#include "platform/common/embedded_resources.h"
#include "platform/common/memory_gdi.h"
#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/resources.h"
#include "platform/user_language.h"
#include "platform/windowing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace scripted {

Script script;
Record record;

namespace {

struct Window {
    WindowHandle handle;
    WindowProc proc;
};

std::map<std::string, WindowProc> gClasses;
std::vector<Window> gWindows;
std::deque<WindowMessage> gPosted;
WindowHandle gNextWindow = 0x100;
int gMemoryDcCalls = 0;
int gDibSectionCalls = 0;
int gTimerWindowCount = 0;
WindowHandle gTimerWindow = 0;
uint32_t gTimerPeriod = 0;
int gQuitPosted = 0;
int gQuitCode = 0;

void event(const std::string& text) { record.events.push_back(text); }

// A handle that was never created here or is already destroyed gives null, which callers treat as
// no such window.
WindowProc procOf(WindowHandle window) {
    for (const Window& w : gWindows)
        if (w.handle == window) return w.proc;
    return nullptr;
}

}  // namespace

// Windows are dropped without a WM_DESTROY, so no procedure of the previous test runs. Handles
// restart at 0x100, which lets a test rely on the first window having that handle.
void reset() {
    // The contexts and bitmaps live in memgdi, outside the state cleared below, so they are
    // deleted by handle number, 1 to 128.
    for (DcHandle dc = 1; dc <= 128; ++dc) memgdi::deleteContext(dc);
    for (BitmapHandle b = 1; b <= 128; ++b) memgdi::deleteSection(b);
    script = Script{};
    record = Record{};
    gClasses.clear();
    gWindows.clear();
    gPosted.clear();
    gNextWindow = 0x100;
    gMemoryDcCalls = 0;
    gDibSectionCalls = 0;
    gTimerWindowCount = 0;
    gTimerWindow = 0;
    gTimerPeriod = 0;
    gQuitPosted = 0;
    gQuitCode = 0;
    resetShell();
}

bool hasEvent(const std::string& e) { return eventIndex(e) >= 0; }

// Matches only at the start of an event, and hasEvent does too: "SetTimer 5" also finds "SetTimer
// 50", so a test that cares about the number must compare the whole string.
int eventIndex(const std::string& prefix) {
    for (size_t i = 0; i < record.events.size(); ++i)
        if (record.events[i].rfind(prefix, 0) == 0) return (int)i;
    return -1;
}

}  // namespace scripted

using namespace scripted;

// ---- memory ----
void* platAllocate(size_t bytes) {
    // Counted before the failure check, so the failing call uses up its number: with
    // failAllocationAt 3 the third call returns null and the fourth succeeds.
    record.allocations += 1;
    if (script.failAllocationAt && record.allocations == script.failAllocationAt) return nullptr;
    // malloc(0) may return null, which a caller would take for a failure; asking for one byte
    // avoids that.
    void* block = malloc(bytes ? bytes : 1);
    if (block) record.liveAllocations += 1;
    return block;
}

void platFree(void* block) {
    if (!block) return;
    // Returns to 0 once every block handed out has been freed, which is how a test can spot a
    // leak.
    record.liveAllocations -= 1;
    free(block);
}

// ---- windows and messages ----
int platRegisterClass(const char* className, WindowProc proc) {
    if (script.failRegisterClass) return 0;
    // Registering a name again replaces the procedure for later windows; existing ones keep the
    // copy they were created with.
    gClasses[className] = proc;
    event(std::string("RegisterClass ") + className);
    return 1;
}

WindowHandle platCreateWindow(const char* className, int kind, WindowHandle parent, int width, int height,
                              const char* title) {
    (void)title;
    auto it = gClasses.find(className);
    if (it == gClasses.end() || script.failCreateWindow) return 0;
    WindowHandle handle = gNextWindow++;
    // Listed before WM_CREATE is sent, so the procedure can already dispatch to or destroy its own
    // window while handling it. What it returns for WM_CREATE is ignored.
    gWindows.push_back(Window{handle, it->second});
    // Handles are written in decimal: a parent of 0x500 appears as "parent 1280".
    event("CreateWindow " + std::to_string(kind) + " parent " + std::to_string(parent) + " " + std::to_string(width) +
          "x" + std::to_string(height));
    it->second(handle, WM_CREATE, 0, 0);
    return handle;
}

int platDestroyWindow(WindowHandle window) {
    WindowProc proc = procOf(window);
    if (!proc) return 0;
    event("DestroyWindow");
    // The window is still listed while it handles WM_DESTROY. Its queued messages are dropped
    // afterwards, including those it posts now; a quit requested here survives because it is a
    // flag and not a queue entry.
    proc(window, WM_DESTROY, 0, 0);
    gWindows.erase(std::remove_if(gWindows.begin(), gWindows.end(), [&](const Window& w) { return w.handle == window; }),
                   gWindows.end());
    gPosted.erase(std::remove_if(gPosted.begin(), gPosted.end(), [&](const WindowMessage& m) { return m.window == window; }),
                  gPosted.end());
    return 1;
}

int platGetWindowSize(WindowHandle window, int* width, int* height) {
    // Sizes come from the script alone: the size passed to platCreateWindow or platMoveWindow is
    // logged but never reported here.
    auto it = script.windowSizes.find(window);
    if (it == script.windowSizes.end()) return 0;
    *width = it->second.first;
    *height = it->second.second;
    return 1;
}

int platMoveWindow(WindowHandle window, int x, int y, int width, int height) {
    (void)window;
    event("MoveWindow " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
          std::to_string(height));
    return 1;
}

WindowHandle platGetForegroundWindow() { return script.foregroundWindow; }
WindowHandle platHostWindowFromEnvironment() { return script.environmentHostWindow; }
void platReportStartError(const char* text, WindowHandle window) {
    record.startErrors.push_back(std::string(text) + "|" + std::to_string(window));
}
WindowHandle platGetActiveWindow() { return script.activeWindow; }
Language platUserLanguage() { return script.userLanguage; }

int platFindSaverWindow(const char* className) {
    (void)className;
    return script.saverAlreadyRunning;
}
int platClaimSaverLock(const char* className) {
    // Only locks listed in the script refuse a claim. Claiming the same name twice succeeds twice
    // and is recorded twice.
    for (const std::string& held : script.locksHeldElsewhere)
        if (held == className) return 0;
    record.saverLockClaimed = 1;
    record.locksClaimed.push_back(className);
    return 1;
}

// The order of the checks is the rule: posted messages go first, so a quit takes effect only once
// the queue is empty, and it then comes ahead of any ticks or input left.
int platGetMessage(WindowMessage* message) {
    for (;;) {
        if (!gPosted.empty()) {
            *message = gPosted.front();
            gPosted.pop_front();
            return 1;
        }
        if (gQuitPosted) {
            *message = WindowMessage{0, WM_QUIT, (uintptr_t)gQuitCode, 0};
            return 0;
        }
        // Without a live timer the remaining ticks are kept and input goes ahead; setting a timer
        // again makes them available.
        if (gTimerWindowCount > 0 && script.timerTicks > 0) {
            script.timerTicks -= 1;
            // Each tick moves the clock by one period: three ticks of a 50 ms timer add 150 ms to
            // platMonotonicMs.
            record.virtualMs += gTimerPeriod;
            *message = WindowMessage{gTimerWindow, WM_TIMER, 0, 0};
            return 1;
        }
        if (!script.input.empty()) {
            *message = script.input.front();
            script.input.pop_front();
            // The newest window is looked up at delivery, so a script can address a window whose
            // handle is not known when the input is written.
            if (message->window == 0 && !gWindows.empty()) message->window = gWindows.back().handle;
            return 1;
        }
        // The script ran dry: end the loop with a code a test can tell apart.
        *message = WindowMessage{0, WM_QUIT, (uintptr_t)0xDEAD, 0};
        return 0;
    }
}

intptr_t platDispatchMessage(const WindowMessage* message) {
    // A message for a window that is gone is dropped with result 0.
    WindowProc proc = procOf(message->window);
    return proc ? proc(message->window, message->message, message->wParam, message->lParam) : 0;
}

int platPostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Other messages are queued without an event.
    if (message == WM_CLOSE) event("PostMessage WM_CLOSE");
    gPosted.push_back(WindowMessage{window, message, wParam, lParam});
    return 1;
}

void platPostQuitMessage(int exitCode) {
    event("PostQuitMessage " + std::to_string(exitCode));
    // The flag stays set until reset(), so each later call that finds the queue empty reports the
    // quit again. A second request replaces the exit code.
    gQuitPosted = 1;
    gQuitCode = exitCode;
}

intptr_t platDefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)window;
    (void)wParam;
    (void)lParam;
    // Closing destroys the window at once, so WM_DESTROY reaches its procedure before this call
    // returns.
    if (message == WM_CLOSE) platDestroyWindow(window);
    return 0;
}

uintptr_t platSetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) {
    event("SetTimer " + std::to_string(periodMs));
    // There is one timer slot: setting another timer replaces the window and period, and killing
    // any id stops it.
    gTimerWindow = window;
    gTimerPeriod = periodMs;
    gTimerWindowCount = 1;
    record.liveTimers = 1;
    return id ? id : 1;
}

int platKillTimer(WindowHandle window, uintptr_t id) {
    (void)window;
    event("KillTimer " + std::to_string(id));
    gTimerWindowCount = 0;
    record.liveTimers = 0;
    return 1;
}

int platShowCursor(int show) {
    // A counter, not a switch: two hides take it from 0 to -2, and it needs two shows to get back
    // to 0.
    record.cursorCounter += show ? 1 : -1;
    event(std::string("ShowCursor ") + (show ? "1" : "0"));
    return record.cursorCounter;
}

int platGetCursorPos(Point32* position) {
    *position = script.cursor;
    return 1;
}

int platSetCursorPos(int x, int y) {
    // Kept apart from script.cursor, so platGetCursorPos still reports the scripted position after
    // a move.
    record.cursor = Point32{x, y};
    event("SetCursorPos " + std::to_string(x) + "," + std::to_string(y));
    return 1;
}

int platChangeDisplayMode(int width, int height, int bitsPerPixel) {
    record.displayChanges += 1;
    event("ChangeDisplayMode " + std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(bitsPerPixel));
    return script.refuseDisplayMode;
}

int platRestoreDisplayMode() {
    record.displayRestores += 1;
    event("RestoreDisplayMode");
    return 0;
}

void platUpdateAllWindows() { event("UpdateAllWindows"); }

void platMessageBox(WindowHandle owner, const char* textSjis, const char* captionSjis) {
    record.messageBoxes.push_back(MessageBoxCall{owner, textSjis, captionSjis});
    event(std::string("MessageBox ") + captionSjis);
}

// ---- drawing contexts ----
DcHandle platGetScreenDc() { return memgdi::createContext(memgdi::DcScreen, 0); }
void platReleaseScreenDc(DcHandle dc) { memgdi::deleteContext(dc); }

DcHandle platCreateMemoryDc(DcHandle compatibleWith) {
    (void)compatibleWith;
    gMemoryDcCalls += 1;
    // As with allocations, the failing call is counted, so just that one creation fails.
    if (script.failMemoryDcAt && gMemoryDcCalls == script.failMemoryDcAt) return 0;
    return memgdi::createContext(memgdi::DcMemory, 0);
}

void platDeleteDc(DcHandle dc) { memgdi::deleteContext(dc); }
DcHandle platGetWindowDc(WindowHandle window) { return memgdi::createContext(memgdi::DcWindow, window); }

BitmapHandle platCreateDibSection(DcHandle dc, const BitmapInfoHeader* header, void** bits) {
    (void)dc;
    gDibSectionCalls += 1;
    if (script.failDibSectionAt && gDibSectionCalls == script.failDibSectionAt) return 0;
    return memgdi::createSection(header, bits);
}

void platDeleteBitmap(BitmapHandle bitmap) { memgdi::deleteSection(bitmap); }
BitmapHandle platSelectBitmap(DcHandle dc, BitmapHandle bitmap) { return memgdi::select(dc, bitmap); }
int platDcPixels(DcHandle dc, uint16_t** bits, int* width, int* height) { return memgdi::pixels(dc, bits, width, height); }
ColorRef platGetPixel(DcHandle dc, int x, int y) { return memgdi::getPixel(dc, x, y); }
void platSetPixel(DcHandle dc, int x, int y, ColorRef color) { memgdi::setPixel(dc, x, y, color); }
void platFillBlack(DcHandle dc, int width, int height) { memgdi::fillBlack(dc, width, height); }

void platPresent(DcHandle windowDc, DcHandle source, int width, int height) {
    (void)windowDc;
    uint16_t* bits;
    int w, h;
    record.presents += 1;
    // A source smaller than the presented area leaves the previous frame in place, though the
    // present is still counted. The copy takes the whole source, w by h, even when a smaller area
    // is presented.
    if (memgdi::pixels(source, &bits, &w, &h) && w >= width && h >= height)
        record.lastFrame.assign(bits, bits + (size_t)w * (size_t)h);
}

void platStretchToWindow(DcHandle windowDc, DcHandle source, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    (void)windowDc;
    uint16_t* bits;
    int w, h;
    record.stretches += 1;
    record.stretchSize[0] = srcWidth;
    record.stretchSize[1] = srcHeight;
    record.stretchSize[2] = dstWidth;
    record.stretchSize[3] = dstHeight;
    // The source pixels are kept unscaled; the window size shows up only in stretchSize.
    if (memgdi::pixels(source, &bits, &w, &h)) record.lastFrame.assign(bits, bits + (size_t)w * (size_t)h);
}

uintptr_t platCreateFont(int height, int weight, const char* faceSjis) {
    (void)faceSjis;
    event("CreateFont " + std::to_string(height) + " " + std::to_string(weight));
    // Every font gets the handle 1, and 0 stands for failure.
    return script.failFont ? 0 : 1;
}

void platDeleteFont(uintptr_t font) { event("DeleteFont " + std::to_string(font)); }

// ---- resources and time ----
int platFindResource(int type, int id, const uint8_t** data, uint32_t* size) {
    // Hiding wins over replacing, and replacing wins over the embedded bytes.
    for (const auto& hidden : script.hiddenResources)
        if (hidden.first == type && hidden.second == id) return 0;
    auto it = script.replacedResources.find({type, id});
    // The pointer leads into the script's own vector, so it holds only until that entry is changed
    // or reset() runs.
    if (it != script.replacedResources.end()) {
        *data = it->second.data();
        *size = (uint32_t)it->second.size();
        return 1;
    }
    return findEmbeddedResource(type, id, data, size);
}

// Wall time stays at the scripted value however many ticks pass; only the monotonic clock follows
// them.
int64_t platTimeSeconds() { return script.timeSeconds; }
uint64_t platMonotonicMs() { return record.virtualMs; }
