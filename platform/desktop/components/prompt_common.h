// Pieces shared by the two password prompts.
#pragma once
#include "texts/texts.h"

#include <cstdint>
#include <string>
#include <gtk/gtk.h>

// GTK ready for use, the texts chosen from the environment; 0 when there is
// no display.
int promptInit();
// A text of the language chosen at promptInit, in UTF-8 for GTK.
std::string promptText(TextKey key);
// A hidden-text entry that activates the window's default button.
GtkWidget* passwordEntry();
// Packs the OK and Cancel buttons at the end of `box`, OK the window's
// default, each clicked signal connected to its handler with `data`.
void promptButtons(GtkWidget* window, GtkWidget* box, GCallback onOk, GCallback onCancel, gpointer data);
// Runs the main loop until *done is set; keeps the window's widgets alive.
void promptRun(const int* done);
// Ends promptRun's loop.
void promptQuit();
// Makes the prompt the transient child of a window of another program, when
// that window exists.
void promptSetParent(GtkWidget* window, uint64_t parent);
// Shows `text` in the status label, greys the window and calls `then` after
// the delay that follows a wrong password. Returns the timeout's id: remove
// it if the prompt ends first, since the component may be unloaded then.
guint promptWrongAnswer(GtkWidget* window, GtkWidget* status, const char* text, GSourceFunc then, gpointer data);
