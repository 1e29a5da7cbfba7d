// Names in the store that the password check reads; not texts people read.
#pragma once

#define DESKTOP_KEY "Control Panel\\desktop"
#define PASSWORD_SWITCH_VALUE "ScreenSaveUsePassword"
#define PASSWORD_HASH_VALUE "ScreenSavePasswordHash"  // kept by the password components
#define PASSWORD_PROVIDER "SCRSAVE"
