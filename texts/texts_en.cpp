// The English texts, in ASCII.
#include "texts/texts.h"

namespace {

// The order here is free, since textTableFrom files each text under its key. Keep the texts in
// ASCII: the tables are read as code page 932, where the UTF-8 bytes of a curly quote would show
// as other characters. Texts with conversions are format strings: their number, order and types
// must fit the arguments passed, in either language, and a literal percent sign in them is written
// twice. %.400s prints at most 400 bytes of its argument, so a long one is cut. Adjacent literals
// join with nothing between them, so each line of the usage text but the last carries its own \n.
constexpr TextEntry kEntries[] = {
    {TextDibHdcFailed, "Cannot share the drawing surface with the display"},
    {TextCaptionCompatibleDib, "Snowlark: drawing error"},
    {TextSurfaceCreateFailed, "Cannot create a drawing surface"},
    {TextSurfaceGdiFailed, "Cannot connect the drawing surface to the display"},
    {TextCaptionCheck, "Snowlark: check"},
    {TextSceneSurfaceFailed, "Cannot create the scene's surface"},
    {TextSceneSurface00Failed, "Cannot create the scene's small surfaces"},
    {TextCaptionDibCreate, "Snowlark: creating surfaces"},
    {TextFontFailed, "Cannot create the font"},
    {TextCaptionFontCreate, "Snowlark: creating the font"},
    {TextBrdLoadFailed, "Cannot load the characters' pictures"},
    {TextCaptionBrdLoad, "Snowlark: loading the characters"},
    {TextWindowFailed, "Cannot create the window"},
    {TextCaptionInitError, "Snowlark: start-up error"},
    {TextSaverWindowTitle, "Screen Saver"},
    {TextLogRegCreateKeyFailed, "Cannot open the password settings (checkPassword)"},
    {TextLogRegQueryValueFailed, "Cannot read the password switch (checkPassword)"},
    {TextLogLoadLibraryFailed, "Cannot load the password component (checkPassword)"},
    {TextLogVerifyMissing, "The password component cannot check passwords (checkPassword)"},
    {TextCannotVerify, "Cannot check the password"},
    {TextCaptionSettingError, "Snowlark: settings error"},
    {TextMprMissing, "MPR.DLL is missing: cannot change the password"},
    {TextCaptionSaver, "Snowlark"},
    {TextStation1, "Station 1"},
    {TextStation2, "Station 2"},
    {TextAlternate, "Alternate"},
    {TextCannotStoreSettings, "Cannot save the settings"},
    {TextCaptionStoreError, "Snowlark: settings not saved"},
    {TextLogGetRegDataFailed, "Cannot read the settings (GetRegData)"},
    {TextLogSetRegDataFailed, "Cannot save the settings (SetRegData)"},
    {TextLogMidiOutOpenFailed, "midiOutOpen False(%u)"},
    {TextDialogTitle, "Snowlark settings"},
    {TextDialogOk, "OK"},
    {TextDialogCancel, "Cancel"},
    {TextDialogBackground, "Background"},
    {TextDialogCharacters, "Show the characters"},
    {TextDialogName, "Snowlark"},
    {TextDialogVersion, "Version 1.01"},
    {TextDialogDescription, "Christmas screen saver"},
    {TextDialogNextStart, "Changes take effect at the next start"},
    {TextDialogFreeSoftware, "Free software"},
    {TextDialogMusic, "Play music"},
    {TextPromptTitle, "Screen saver password"},
    {TextPromptEnter, "Enter the password"},
    {TextPromptWrong, "Wrong password"},
    {TextPromptOk, "OK"},
    {TextPromptCancel, "Cancel"},
    {TextChangeTitle, "Change password"},
    {TextChangeNotALock,
     "Note: on X11 and on Wayland, a screen saver with a password is not a screen lock.\n"
     "Other programs of the same user can end or cover the saver.\n"
     "When you need a screen lock, use your desktop's lock, or run Snowlark under xsecurelock or under "
     "xscreensaver's lock."},
    {TextChangeIntroSet, "Set a password for the screen saver."},
    {TextChangeIntroChange, "Change the screen saver's password.\nLeave the new password empty to remove it."},
    {TextChangeOld, "Old password"},
    {TextChangeNew, "New password"},
    {TextChangeConfirm, "Confirm new password"},
    {TextChangeMismatch, "The new passwords do not match"},
    {TextChangeWrongOld, "Wrong old password"},
    {TextChangeTooLong, "The new password is too long.\nIt may have up to 511 bytes (511 ASCII characters)."},
    {TextChangeCannotSave, "Cannot save the password"},
    {TextStartNotDrawable, "the window given is not a window that can be drawn in"},
    {TextStartSceneFailed, "the scene could not be set up"},
    {TextStartBadCommandLine, "bad arguments: %.400s"},
    {TextUsage,
    "usage: snowlark [MODE] [SETTING...]\n"
    "  /s                  the saver, full screen\n"
    "  /p ID               a preview inside window ID\n"
    "  /c, or nothing      the settings dialog\n"
    "  /a                  change the password\n"
    "  --root              the scene inside the window a screen saver host hands\n"
    "                      over ($XSCREENSAVER_WINDOW), else the root window\n"
    "  --window-id ID      the scene inside window ID (hex 0x... or decimal)\n"
    "  --characters, --no-characters, --background 0|1|2, --music, --no-music\n"
    "                      override the stored settings for this run\n"
    "  --install-xscreensaver  add snowlark to the programs in ~/.xscreensaver\n"
    "  --help              this text\n"
    "  --version           the name and version"},
    {TextStoreRefused, "The settings folder cannot be used"},
    {TextStartStoreRefused, "the settings folder is refused: it and the folders of its store must belong to you and be writable by no one else"},
    {TextInstallCannotRead, "snowlark: cannot read %s: %s; nothing was changed"},
    {TextInstallChanging, "snowlark: %s is being written by another program; nothing was changed (run this again once it is saved)"},
    {TextInstallNotSettingsFile, "snowlark: %s is not an xscreensaver settings file (a line without ':' or a NUL byte); nothing was changed"},
    {TextInstallTooLarge, "snowlark: %s is too large; nothing was changed"},
    {TextInstallCannotWrite, "snowlark: cannot write %s: %s; nothing was changed"},
    {TextInstallAlreadySelected, "snowlark: %s already runs snowlark (program %d, mode one); nothing was changed"},
    {TextInstallChanged, "snowlark: changed %s: %s%s"},
    {TextInstallListed, "listed snowlark --root as program %d"},
    {TextInstallModeSet, "mode: one (was %s)"},
    {TextInstallSelectedSet, "selected: %d (was %s)"},
    {TextInstallUnset, "unset"},
    {TextInstallSeparator, ", "},
    {TextInstallKeptBackup, "; the old file is kept as %s.bak"},
    {TextInstallNewFile, " (a new file)"},
    {TextPageMusicHint, "Click or press a key for the music"},
    {TextPageClickToReturn, "Click to return"},
};

}  // namespace

// constinit makes the compiler build the table, so it is ready before dynamic initializers in
// other files run, and a key outside the array, such as TextKeyCount, stops the build. Each text
// lands at its key's index: TextDibHdcFailed is 0 and fills text[0]. A key left out stays null,
// and textOf returns that null unchanged. A key listed twice keeps the later text but counts
// twice, so one repeat plus one omission still gives entries == TextKeyCount; only the null slot
// shows it. The extern declaration in texts.h gives this const external linkage, which textTable
// needs to refer to it.
constinit const TextTable kEnglishTexts = textTableFrom(kEntries);
