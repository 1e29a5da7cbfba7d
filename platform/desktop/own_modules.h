// Modules of the program's own (the program proper, which the launcher loads;
// the password components, the GTK windows), loaded from the "lib" folder
// beside the executable and nowhere else.
#pragma once

// dlopen of <executable folder>/lib/<file>, found from the executable's real
// location and loaded by absolute path; nullptr when the folder or the file
// could have been replaced by someone else, or does not load.
void* openOwnModule(const char* file);
// The named entry of such a module, for the program proper, the GTK windows
// and the music; nullptr, with a line on stderr saying why, when the module
// is missing, could have been replaced, or does not have it.
void* ownModuleEntry(const char* file, const char* entry);
// The same with the libraries the module brings bound as their functions are
// first called (where their own flags allow), as the loader binds an
// executable's: the program proper brings fifty-odd, and binding all their
// symbols at once would add 2 ms to every start.
void* ownModuleEntryLazy(const char* file, const char* entry);
