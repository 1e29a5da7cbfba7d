/*
 * Turns environment strings or a Windows LANGID into a Language, and a Language into one of two
 * text tables. Both choosers try the override first and end at English when nothing names
 * Japanese. They keep no state.
 */
#include "texts/texts.h"

namespace {

int isSet(const char* value) { return value && value[0] != '\0'; }

// Needs a non-null value, so callers test isSet first. Only the prefix counts: "ja_JP.UTF-8"
// matches, and so does "jav".
int startsWithJa(const char* value) { return value[0] == 'j' && value[1] == 'a'; }

// "en" or "ja" chooses; anything else leaves the choice to the system.
int overrideLanguage(const char* override, Language* language) {
    if (!isSet(override)) return 0;
    if (override[0] == 'j' && override[1] == 'a' && override[2] == '\0') *language = LanguageJapanese;
    else if (override[0] == 'e' && override[1] == 'n' && override[2] == '\0') *language = LanguageEnglish;
    else return 0;
    return 1;
}

}  // namespace

const TextTable& textTable(Language language) {
    return language == LanguageJapanese ? kJapaneseTexts : kEnglishTexts;
}

Language languageFromEnvironment(const char* override, const char* languageList, const char* lcAll,
                                 const char* lcMessages, const char* lang) {
    Language chosen = LanguageEnglish;
    if (overrideLanguage(override, &chosen)) return chosen;
    // LANGUAGE is a list ("ja:en"); its first entry counts, when not empty.
    if (isSet(languageList) && languageList[0] != ':') return startsWithJa(languageList) ? LanguageJapanese : LanguageEnglish;
    const char* const rest[] = {lcAll, lcMessages, lang};
    // The first set value decides even when it is not Japanese: LC_ALL "C" with LANG "ja_JP" gives
    // English.
    for (const char* value : rest)
        if (isSet(value)) return startsWithJa(value) ? LanguageJapanese : LanguageEnglish;
    return LanguageEnglish;
}

Language languageFromLangId(const char* override, uint16_t langId) {
    Language chosen = LanguageEnglish;
    if (overrideLanguage(override, &chosen)) return chosen;
    constexpr uint16_t kPrimaryJapanese = 0x11;  // LANG_JAPANESE
    // The mask drops the sublanguage bits: 0x0411 becomes 0x011, Japanese; 0x0409 becomes 0x009,
    // English.
    return (langId & 0x3ff) == kPrimaryJapanese ? LanguageJapanese : LanguageEnglish;
}
