// --install-xscreensaver: makes the hack the one xscreensaver runs, in the
// user's ~/.xscreensaver, and says in one line what it changed.
#pragma once

struct TextTable;

// Returns the process exit code: 0 changed or already so, 1 the file could
// not be read, understood or written, or kept changing (it is then left as
// it was).
int installXscreensaver(const TextTable& texts);
