// The password check before the saver may close.
#pragma once
#include "platform/handles.h"

// Non-zero when the saver must stay open.
int checkPassword(WindowHandle window);
