#include "shell/password.h"

// No password component is wired in yet: every close may go ahead.
int checkPassword(WindowHandle window) {
    (void)window;
    return 0;
}
