// Start and end of the desktop platform, around the saver's own entry.
#pragma once

void desktopInit(int argc, char** argv);
void desktopShutdown();
// Lets go of the single-instance and music locks (they also go with the process).
void releaseSaverLocks();
