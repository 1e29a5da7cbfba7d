// Start and end of the desktop platform, around the saver's own entry.
#pragma once

struct EarlyStart;

// Takes over the launcher's connection and black window (saver_program.h)
// and installs the stop signals' handlers.
void desktopInit(const EarlyStart* early);
void desktopShutdown();
// A lock of className's that this process already holds, by its descriptor.
void adoptSaverLock(const char* className, int fd);
// Lets go of the single-instance and music locks (they also go with the process).
void releaseSaverLocks();
