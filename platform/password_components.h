// The two password components the saver loads by name, and the functions it
// looks up in them. Window handles are the display's window ids.
#pragma once
#include "platform/handles.h"

#define PASSWORD_COMPONENT "PASSWORD.CPL"
#define VERIFY_FUNCTION "VerifyScreenSavePwd"
#define CHANGE_COMPONENT "MPR.DLL"
#define CHANGE_FUNCTION "PwdChangePasswordA"

// Asks the user for the screen saver password above `saverWindow`. Non-zero
// when it was verified; 0 for a wrong password or when the user gave up.
using VerifyScreenSavePwdFunction = int (*)(WindowHandle saverWindow);
// Runs the change of the password of `provider` ("SCRSAVE") with the user,
// in a dialog owned by `parent`. The result is not used.
using PwdChangePasswordAFunction = int (*)(const char* provider, WindowHandle parent, uint32_t reserved1,
                                           uint32_t reserved2);
