// A GTK window that must take input while the full-screen saver runs (a
// message box): the saver's window is unmanaged and holds keyboard and
// pointer; the program lets go of them meanwhile, and this puts the window
// above the saver and has it take them itself.
#pragma once
#include <gtk/gtk.h>

// For a window about to be shown: unmanaged, so it stacks above the saver,
// and grabbing keyboard and pointer once it is mapped.
void raiseAboveSaver(GtkWidget* window);
