/*
 * Lets languageFromEnvironment choose from five environment variables, passing null for each unset
 * one.
 */
#include "platform/common/environment_language.h"

#include <cstdlib>

Language environmentLanguage() {
    return languageFromEnvironment(getenv("SNOWLARK_LANGUAGE"), getenv("LANGUAGE"), getenv("LC_ALL"),
                                   getenv("LC_MESSAGES"), getenv("LANG"));
}
