// The per-user lock files of single_instance.cpp, opened in plain C: the
// launcher takes the saver's lock before it maps anything.
#pragma once

// Opens the lock file of `className` without following links and only if it
// is this user's own, in a folder where only this user can create names;
// the descriptor (close-on-exec), or -1 when it cannot be had, said on
// stderr when `report` is set.
int openSaverLockFile(const char* className, int report);
