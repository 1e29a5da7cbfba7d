/*
 * Answers the user-language query with whatever the environment lookup returns.
 */
#include "platform/common/environment_language.h"
#include "platform/user_language.h"

Language platUserLanguage() { return environmentLanguage(); }
