// Start and end of the desktop platform, around the saver's own entry.
#pragma once

void desktopInit(int argc, char** argv);
void desktopShutdown();
