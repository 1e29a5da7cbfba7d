// The GTK module (gtk_ui/gtk_ui.h), loaded on first use.
#pragma once
#include "platform/desktop/gtk_ui/gtk_ui.h"

// nullptr when the module cannot be loaded; tried once.
const GtkUi* desktopGtkUi();
