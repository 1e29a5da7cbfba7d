// The user interface language, kept to English where the system has no
// Japanese face to draw it with: texts in boxes help no one.
#include "platform/user_language.h"
#include "platform/win32/dialog_font.h"
#include "platform/win32/win32_api.h"

#include <cstdlib>

Language platUserLanguage() {
    Language language = languageFromLangId(getenv("SNOWLARK_LANGUAGE"), GetUserDefaultUILanguage());
    if (language == LanguageJapanese && !japaneseDialogFace()) return LanguageEnglish;
    return language;
}
