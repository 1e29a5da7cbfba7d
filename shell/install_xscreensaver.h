// --install-xscreensaver: lists the hack in the user's ~/.xscreensaver.
#pragma once

// Returns the process exit code: 0 added or already there, 1 the file could
// not be read, understood or written (it is then left as it was).
int installXscreensaver();
