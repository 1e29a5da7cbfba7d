// The texts people read, one table per language with the same keys. Texts
// are Shift_JIS byte strings (code page 932): the Japanese as the program
// has always shown them, the English in plain ASCII. The shell chooses the
// table once at start and passes it to whoever shows a text.
#pragma once

#include <cstdint>

enum Language { LanguageEnglish, LanguageJapanese, LanguageCount };

enum TextKey {
    TextDibHdcFailed,
    TextCaptionCompatibleDib,
    TextSurfaceCreateFailed,
    TextSurfaceGdiFailed,
    TextCaptionCheck,
    TextSceneSurfaceFailed,
    TextSceneSurface00Failed,
    TextCaptionDibCreate,
    TextFontFailed,
    TextCaptionFontCreate,
    TextBrdLoadFailed,
    TextCaptionBrdLoad,
    TextWindowFailed,
    TextCaptionInitError,
    TextSaverWindowTitle,
    TextLogRegCreateKeyFailed,
    TextLogRegQueryValueFailed,
    TextLogLoadLibraryFailed,
    TextLogVerifyMissing,
    TextCannotVerify,
    TextCaptionSettingError,
    TextMprMissing,
    TextCaptionSaver,
    TextStation1,
    TextStation2,
    TextAlternate,
    TextCannotStoreSettings,
    TextCaptionStoreError,
    TextLogGetRegDataFailed,
    TextLogSetRegDataFailed,
    TextLogMidiOutOpenFailed,  // the music device did not open; the code it returned
    TextDialogTitle,
    TextDialogOk,
    TextDialogCancel,
    TextDialogBackground,
    TextDialogCharacters,
    TextDialogName,
    TextDialogVersion,
    TextDialogDescription,
    TextDialogNextStart,
    TextDialogFreeSoftware,
    TextDialogMusic,
    TextPromptTitle,
    TextPromptEnter,
    TextPromptWrong,
    TextPromptOk,
    TextPromptCancel,
    TextChangeTitle,
    TextChangeNotALock,
    TextChangeIntroSet,
    TextChangeIntroChange,
    TextChangeOld,
    TextChangeNew,
    TextChangeConfirm,
    TextChangeMismatch,
    TextChangeWrongOld,
    TextChangeTooLong,
    TextChangeCannotSave,
    TextStartNotDrawable,
    TextStartSceneFailed,
    TextStartBadCommandLine,
    TextUsage,  // the switches and modes, for --help and bad arguments
    TextStoreRefused,
    TextStartStoreRefused,
    TextInstallCannotRead,
    TextInstallChanging,
    TextInstallNotSettingsFile,
    TextInstallTooLarge,
    TextInstallCannotWrite,
    TextInstallAlreadySelected,
    TextInstallChanged,
    TextInstallListed,
    TextInstallModeSet,
    TextInstallSelectedSet,
    TextInstallUnset,
    TextInstallSeparator,
    TextInstallKeptBackup,
    TextInstallNewFile,
    TextPageMusicHint,
    TextPageClickToReturn,
    TextKeyCount
};

struct TextEntry {
    TextKey key;
    const char* text;
};

// Every key's text, and how many entries the language's list held: a list
// that misses or repeats a key leaves entries != TextKeyCount or a null text.
struct TextTable {
    const char* text[TextKeyCount];
    int entries;
};

template <int N>
constexpr TextTable textTableFrom(const TextEntry (&list)[N]) {
    TextTable table{};
    for (const TextEntry& entry : list) table.text[entry.key] = entry.text;
    table.entries = N;
    return table;
}

extern const TextTable kEnglishTexts;
extern const TextTable kJapaneseTexts;

const TextTable& textTable(Language language);

inline const char* textOf(const TextTable& table, TextKey key) { return table.text[key]; }

// The language from the POSIX environment's values, each null when unset:
// an override ("en" or "ja"), then the first non-empty of LANGUAGE (its first
// entry), LC_ALL, LC_MESSAGES, LANG. Japanese for "ja...", English otherwise.
Language languageFromEnvironment(const char* override, const char* languageList, const char* lcAll,
                                 const char* lcMessages, const char* lang);

// The language from a Windows LANGID: Japanese for the Japanese primary
// language, English otherwise. An override ("en"/"ja", null when unset) wins.
Language languageFromLangId(const char* override, uint16_t langId);
