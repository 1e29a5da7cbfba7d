// Shift_JIS texts reach the window system as the same characters, whatever
// the system's own code page.
#include "platform/win32/sjis_text.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

// Pairs Shift_JIS bytes, written as escapes so the source file's encoding has no influence, with
// the UTF-16 text expected from them.
struct TextCase {
    const char* sjis;
    const wchar_t* wide;
};

TEST(Win32Texts, ShiftJisBecomesTheSameCharacters) {
    const TextCase cases[] = {
        {"", L""},
        {"OK", L"OK"},
        {"\x93\xae\x8d\xec\x82\xcc\x90\xdd\x92\xe8", L"\u52d5\u4f5c\u306e\u8a2d\u5b9a"},  // the dialog's caption
        {"\xb7\xac\xdd\xbe\xd9", L"\uff77\uff6c\uff9d\uff7e\uff99"},                      // half-width katakana
        {"\x83\x74\x83\x8a\x81\x5b\x83\x5c\x83\x74\x83\x67", L"\u30d5\u30ea\u30fc\u30bd\u30d5\u30c8"},  // trail byte 0x5C
        {"MPR.DLL\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1",
         L"MPR.DLL\u304c\u898b\u3064\u304b\u308a\u307e\u305b\u3093"},
    };
    for (const TextCase& c : cases) {
        wchar_t wide[64];
        EXPECT_STREQ(sjisToWide(c.sjis, wide, 64), c.wide) << c.sjis;
    }
}

TEST(Win32Texts, ALongTextKeepsTheWholeCharactersThatFit) {
    wchar_t wide[4];
    // The capacity counts the terminator, so four places hold three of the five characters. Each
    // takes two bytes in the source, and the cut must fall between characters.
    EXPECT_STREQ(sjisToWide("\x83\x74\x83\x8a\x81\x5b\x83\x5c\x83\x74", wide, 4), L"\u30d5\u30ea\u30fc");
    // With a single place there is room for the terminator only.
    wchar_t one[1];
    EXPECT_STREQ(sjisToWide("abc", one, 1), L"");
}

TEST(Win32Texts, NoTextGivesAnEmptyOne) {
    // Filled beforehand, so a buffer returned untouched would be noticed.
    wchar_t wide[8] = L"old";
    EXPECT_STREQ(sjisToWide(nullptr, wide, 8), L"");
}

}  // namespace
