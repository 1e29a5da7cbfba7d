// The text tables and the choice of language.
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the text tables against each other, then the two functions that pick a language. The
// English table is the reference: the other tables must use the same conversions key by key, and
// its own bytes must be plain ASCII. The choice functions get their inputs as arguments, so these
// tests neither read nor change the real environment.
const struct {
    Language language;
    const char* name;
} kLanguages[] = {{LanguageEnglish, "English"}, {LanguageJapanese, "Japanese"}};

// The printf conversions of a text, in order: every table must take the
// same arguments for a key.
std::string conversions(const char* text) {
    // Keeps just the character right after each percent sign: "%s: %d" gives "sd", and "%%" gives
    // "%" because the second sign is consumed here.
    std::string found;
    for (const char* p = text; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        // A lone percent sign at the end must stop the loop, or its ++p would step past the
        // terminator.
        if (!*p) break;
        found += *p;
    }
    return found;
}

TEST(TextTables, EveryLanguageHasEveryKeyOnceWithTheSameConversions) {
    // Adding a language breaks the build until kLanguages gets a row for it.
    static_assert(sizeof kLanguages / sizeof kLanguages[0] == LanguageCount, "a language without a case");
    for (const auto& language : kLanguages) {
        SCOPED_TRACE(language.name);
        const TextTable& table = textTable(language.language);
        EXPECT_EQ(table.entries, TextKeyCount) << "a key missing or listed twice";
        for (int key = 0; key < TextKeyCount; ++key) {
            SCOPED_TRACE(key);
            // ASSERT, not EXPECT: a null text has to end the test here, since the next lines
            // dereference it.
            ASSERT_NE(table.text[key], nullptr);
            EXPECT_NE(table.text[key][0], '\0');
            EXPECT_EQ(conversions(table.text[key]), conversions(kEnglishTexts.text[key]));
        }
    }
    // The loop can't notice Japanese being served the English table, which would match itself, so
    // the addresses are compared.
    EXPECT_NE(&textTable(LanguageEnglish), &textTable(LanguageJapanese));
}

TEST(TextTables, EnglishIsAscii) {
    // Without the cast, a byte such as 0xE3 is negative where char is signed and would pass as
    // below 0x80.
    for (int key = 0; key < TextKeyCount; ++key)
        for (const char* p = kEnglishTexts.text[key]; *p; ++p) EXPECT_LT((unsigned char)*p, 0x80) << key;
}

TEST(LanguageChoice, FromTheEnvironment) {
    // nullptr stands for an unset variable and "" for one set but empty; both fall through to the
    // next source. The fields are in order of precedence, strongest first. A "C" value does settle
    // the choice as English, yet LANGUAGE still beats LANG=C, unlike in GNU gettext.
    const struct {
        const char* name;
        const char* override;
        const char* languageList;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    } cases[] = {
        {"all unset", nullptr, nullptr, nullptr, nullptr, nullptr, LanguageEnglish},
        {"LANG=C", nullptr, nullptr, nullptr, nullptr, "C", LanguageEnglish},
        {"LANG=POSIX", nullptr, nullptr, nullptr, nullptr, "POSIX", LanguageEnglish},
        {"LANG=C.UTF-8", nullptr, nullptr, nullptr, nullptr, "C.UTF-8", LanguageEnglish},
        {"LANG=ja_JP.UTF-8", nullptr, nullptr, nullptr, nullptr, "ja_JP.UTF-8", LanguageJapanese},
        {"LANG=en_US.UTF-8", nullptr, nullptr, nullptr, nullptr, "en_US.UTF-8", LanguageEnglish},
        {"LANGUAGE=ja:en over LANG=C", nullptr, "ja:en", nullptr, nullptr, "C", LanguageJapanese},
        {"LANGUAGE=en:ja over LANG=ja", nullptr, "en:ja", nullptr, nullptr, "ja_JP.UTF-8", LanguageEnglish},
        {"empty LANGUAGE is skipped", nullptr, "", nullptr, nullptr, "ja_JP.UTF-8", LanguageJapanese},
        {"LC_ALL over LANG", nullptr, nullptr, "ja_JP.UTF-8", nullptr, "en_US.UTF-8", LanguageJapanese},
        {"LC_ALL=C over LANG=ja", nullptr, nullptr, "C", nullptr, "ja_JP.UTF-8", LanguageEnglish},
        {"LC_MESSAGES over LANG", nullptr, nullptr, nullptr, "ja_JP.eucJP", "en_US.UTF-8", LanguageJapanese},
        {"empty LC_ALL is skipped", nullptr, nullptr, "", "en_GB.UTF-8", "ja_JP.UTF-8", LanguageEnglish},
        {"override ja over all", "ja", "en", "en_US.UTF-8", "C", "C", LanguageJapanese},
        {"override en over all", "en", "ja", "ja_JP.UTF-8", "ja_JP", "ja_JP", LanguageEnglish},
        {"unknown override is ignored", "fr", nullptr, nullptr, nullptr, "ja_JP.UTF-8", LanguageJapanese},
        {"empty override is ignored", "", nullptr, nullptr, nullptr, "ja_JP.UTF-8", LanguageJapanese},
        {"only a prefix counts", nullptr, nullptr, nullptr, nullptr, "jv_ID", LanguageEnglish},
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageFromEnvironment(c.override, c.languageList, c.lcAll, c.lcMessages, c.lang), c.expected)
            << c.name;
}

TEST(LanguageChoice, FromAWindowsLanguageId) {
    // The low ten bits of a Windows language id hold the primary language: 0x0411 & 0x3FF is 0x11,
    // the same as the bare 0x0011, so both expect Japanese. A recognised override beats the id.
    const struct {
        const char* override;
        uint16_t langId;
        Language expected;
    } cases[] = {
        {nullptr, 0x0411, LanguageJapanese},  // ja-JP
        {nullptr, 0x0409, LanguageEnglish},   // en-US
        {nullptr, 0x0809, LanguageEnglish},   // en-GB
        {nullptr, 0x0407, LanguageEnglish},   // de-DE
        {nullptr, 0x0011, LanguageJapanese},  // Japanese, no sublanguage
        {nullptr, 0x0000, LanguageEnglish},   // neutral
        {"en", 0x0411, LanguageEnglish},
        {"ja", 0x0409, LanguageJapanese},
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageFromLangId(c.override, c.langId), c.expected) << std::hex << c.langId;
}

}  // namespace
