// Libraries the program loads look for the user's D-Bus session bus (SDL, and
// GTK for its accessibility bridge). Where there is none, libdbus and GLib
// would start one of their own through dbus-launch, with an accessibility
// bus beside it, and those outlive the program: a bare window manager would
// gather a set per activation.
#pragma once

// When no session bus is given or found, tells those libraries (and the
// programs started from here) that there is none to start. Call before
// anything else starts.
void keepSessionBusUnstarted();
