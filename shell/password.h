// The password check before the saver may close, and the password change of
// the ChangePassword mode. Both hand the user's part to the password
// components loaded by name.
#pragma once
#include "platform/handles.h"

#include <cstdint>

// Number of checks under way; a check that finds one running refuses at once.
extern int32_t gPasswordCheckDepth;

// Non-zero when the saver must stay open. The prompt is shown above the
// saver window (`window`, the saver window of the shell).
int checkPassword(WindowHandle window);
// Runs the component's password change with the user, owned by `hostWindow`.
void changeScreenSaverPassword(WindowHandle hostWindow);
