// The program proper, lib/snowlark-saver.so, which the launcher (the
// installed executable, saver_launcher_main.cpp) loads. The launcher links
// only Xlib and the C library, so that a full-screen saver's black window is
// up before the loader has mapped SDL and the fifty-odd libraries it brings;
// it hands what it made on to the program, which goes on as if it had made
// it itself.
#pragma once

struct EarlyStart {
    void* display;          // the launcher's Xlib connection, nullptr none
    unsigned long blank;    // the black window mapped on it, 0 none
    int saverLockFd;        // the full-screen saver's single-instance lock, held; -1 none
};

constexpr const char* kSaverProgramFile = "snowlark-saver.so";
// The module's one exported function: the arguments as main has them.
// Returns the exit code; a stop signal ends the process by that signal.
constexpr const char* kSaverProgramEntry = "snowlarkSaverMain";
using SaverProgramMain = int (*)(int argc, char** argv, const EarlyStart* early);
