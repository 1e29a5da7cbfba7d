#include "shell/password.h"

#include "platform/library.h"
#include "platform/password_components.h"
#include "platform/registry.h"
#include "platform/windowing.h"
#include "shell/error_log.h"
#include "shell/password_texts.h"
#include "shell/shell_state.h"
#include "texts/texts.h"

int32_t gPasswordCheckDepth = 0;

// Asks the password component; non-zero when the saver must stay open.
static int askPasswordComponent() {
    LibraryHandle library = platLoadLibrary(PASSWORD_COMPONENT);
    if (!library) {
        writeErrorLog("%s", textOf(*gShell.texts, TextLogLoadLibraryFailed));
        platMessageBox(0, textOf(*gShell.texts, TextCannotVerify), textOf(*gShell.texts, TextCaptionSettingError));
        return 1;
    }
    auto verify = (VerifyScreenSavePwdFunction)platGetProcAddress(library, VERIFY_FUNCTION);
    if (!verify) {
        writeErrorLog("%s", textOf(*gShell.texts, TextLogVerifyMissing));
        platMessageBox(0, textOf(*gShell.texts, TextCannotVerify), textOf(*gShell.texts, TextCaptionSettingError));
        platFreeLibrary(library);
        return 1;
    }
    // The prompt keeps the thread's messages flowing while it waits, so close
    // requests can arrive here again meanwhile; the depth refuses them.
    int verified = verify(gShell.saverWindow);
    platFreeLibrary(library);
    return verified == 0 ? 1 : 0;
}

// 1 when the password components have stored a password hash.
static int passwordHashStored(RegKey key) {
    uint8_t hash[512];
    uint32_t length = sizeof hash;
    return platRegQueryValue(key, PASSWORD_HASH_VALUE, nullptr, hash, &length) && length > 0;
}

// 1 when the desktop settings say a password is in use; 0 when not, or when
// they cannot be read (logged). Any non-zero byte of the switch turns it on.
// While a password hash is stored only a well-formed "off" (a 4-byte DWORD of
// zeros) counts as off: a switch that is missing, cut short, too long or of
// another type asks for the password, so damage to it never opens the saver.
static int passwordSwitchOn() {
    RegKey key = 0;
    if (!platRegCreateKey(kRegCurrentUser, DESKTOP_KEY, &key)) {
        writeErrorLog("%s", textOf(*gShell.texts, TextLogRegCreateKeyFailed));
        return 0;
    }
    uint8_t bytes[4] = {0, 0, 0, 0};
    uint32_t length = sizeof bytes;
    uint32_t type = REG_NONE;
    int read = platRegQueryValue(key, PASSWORD_SWITCH_VALUE, &type, bytes, &length);
    if (!read) writeErrorLog("%s", textOf(*gShell.texts, TextLogRegQueryValueFailed));
    int on = read && (bytes[0] | bytes[1] | bytes[2] | bytes[3]) != 0;
    int wellFormedOff = read && !on && type == REG_DWORD && length == sizeof bytes;
    if (!on && !wellFormedOff) on = passwordHashStored(key);
    platRegCloseKey(key);
    return on;
}

int checkPassword(WindowHandle window) {
    (void)window;  // the prompt belongs over the shell's saver window
    if (gPasswordCheckDepth++ != 0) {
        gPasswordCheckDepth -= 1;
        return 1;
    }
    int stayOpen = passwordSwitchOn() ? askPasswordComponent() : 0;
    gPasswordCheckDepth -= 1;
    return stayOpen;
}

void changeScreenSaverPassword(WindowHandle hostWindow) {
    LibraryHandle library = platLoadLibrary(CHANGE_COMPONENT);
    if (!library) {
        platMessageBox(0, textOf(*gShell.texts, TextMprMissing), textOf(*gShell.texts, TextCaptionSaver));
        return;
    }
    auto change = (PwdChangePasswordAFunction)platGetProcAddress(library, CHANGE_FUNCTION);
    if (change) change(PASSWORD_PROVIDER, hostWindow, 0, 0);
    platFreeLibrary(library);
}
