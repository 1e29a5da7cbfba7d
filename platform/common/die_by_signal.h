// The end of a program that cleans up on a signal: its parent must see it
// killed by that signal, not an ordinary exit.
#pragma once

// Restores the signal's default action, unblocks it and raises it again.
// Does not return.
[[noreturn]] void dieBySignal(int number);
