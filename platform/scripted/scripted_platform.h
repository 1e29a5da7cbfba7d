// The scripted in-memory platform: tests feed it messages, make chosen calls
// fail, and read back what the program did. Time is virtual.
#pragma once
#include "platform/handles.h"
#include "platform/scripted/scripted_shell.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace scripted {

struct MessageBoxCall {
    WindowHandle owner;
    std::string text;     // Shift_JIS bytes as given
    std::string caption;  // Shift_JIS bytes as given
};

struct Script {
    // Failure injection: the Nth call (1-based) of each kind fails; 0 = never.
    int failAllocationAt = 0;
    int failMemoryDcAt = 0;
    int failDibSectionAt = 0;
    int failFont = 0;
    int failRegisterClass = 0;
    int failCreateWindow = 0;
    int refuseDisplayMode = 0;
    int saverAlreadyRunning = 0;
    std::vector<std::string> locksHeldElsewhere;  // lock names another process holds
    WindowHandle foregroundWindow = 0x500;
    WindowHandle environmentHostWindow = 0x600;  // the host's window when none is named
    WindowHandle activeWindow = 0;
    Point32 cursor = {100, 200};
    std::map<WindowHandle, std::pair<int, int>> windowSizes;  // host windows
    // Resources: hidden ones, and replacements for the embedded bytes.
    std::vector<std::pair<int, int>> hiddenResources;
    std::map<std::pair<int, int>, std::vector<uint8_t>> replacedResources;
    // Once the posted queue is empty, platGetMessage hands out `timerTicks`
    // timer ticks, then the `input` messages (window 0 = the newest window),
    // then ends the loop with exit code 0xDEAD.
    std::deque<WindowMessage> input;
    int timerTicks = 0;
    int64_t timeSeconds = 1000000;
    // Files in the home folder by name; reading the unreadable ones fails,
    // and so does every replacement when failUserFileWrite is set. The
    // first `changedUserFileWrites` replacements find the file changed since
    // it was read; reading finds it changing when userFilesChanging is set.
    std::map<std::string, std::string> userFiles;
    std::vector<std::string> unreadableUserFiles;
    int failUserFileWrite = 0;
    int changedUserFileWrites = 0;
    int userFilesChanging = 0;
    Language userLanguage = LanguageEnglish;  // what platUserLanguage reports
};

struct Record {
    std::vector<MessageBoxCall> messageBoxes;
    std::vector<std::string> events;  // calls in order, e.g. "ShowCursor 0"
    int cursorCounter = 0;            // starts at 0 (shown)
    Point32 cursor = {0, 0};
    int displayChanges = 0;
    int displayRestores = 0;
    int presents = 0;
    std::vector<uint16_t> lastFrame;  // bottom-up pixels of the last present or stretch
    int stretches = 0;
    int stretchSize[4] = {0, 0, 0, 0};  // source w, h, window w, h of the last stretch
    int liveTimers = 0;
    int allocations = 0;
    int liveAllocations = 0;
    int saverLockClaimed = 0;
    std::vector<std::string> locksClaimed;
    std::vector<std::string> startErrors;  // "text|window" of each start error reported
    uint64_t virtualMs = 0;
    std::vector<std::string> printedLines;  // "out: ..." or "err: ..."
    int userFileReplacements = 0;
};

extern Script script;
extern Record record;

// Clears the script, the record, the windows, the queue and all memory
// contexts of the previous test.
void reset();
bool hasEvent(const std::string& event);
// Position of the first event that starts with `prefix`, or -1.
int eventIndex(const std::string& prefix);

}  // namespace scripted
