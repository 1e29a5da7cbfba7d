#include "shell/settings_dialog.h"

#include "platform/dialog.h"
#include "platform/windowing.h"
#include "shell/saved_settings.h"
#include "shell/settings_store.h"
#include "shell/settings_texts.h"
#include "shell/shell_state.h"
#include "texts/texts.h"

// The template's controls in order (OK, Cancel, the list, its label, the
// characters' box, the name, the version, the description, the icon, the
// notice, the licence, the music's box) and the text each shows.
static const TextKey kControlTexts[] = {
    TextDialogOk,          TextDialogCancel,       TextKeyCount,      TextDialogBackground,
    TextDialogCharacters,  TextDialogName,         TextDialogVersion, TextDialogDescription,
    TextKeyCount,          TextDialogNextStart,    TextDialogFreeSoftware, TextDialogMusic,
};
constexpr int kControlCount = sizeof kControlTexts / sizeof kControlTexts[0];

static void setDialogTexts(WindowHandle dialog) {
    const char* texts[kControlCount];
    for (int i = 0; i < kControlCount; ++i)
        texts[i] = kControlTexts[i] == TextKeyCount ? nullptr : textOf(*gShell.texts, kControlTexts[i]);
    platSetDialogTexts(dialog, textOf(*gShell.texts, TextDialogTitle), texts, kControlCount);
}

static intptr_t initSettingsDialog(WindowHandle dialog) {
    setDialogTexts(dialog);
    // A store that cannot be opened leaves the dialog empty.
    if (!GetRegData(&gSettings, SETTINGS_VALUE)) return 1;
    platSendDlgItemMessage(dialog, kBackgroundCombo, CB_ADDSTRING, 0, (intptr_t)textOf(*gShell.texts, TextStation1));
    platSendDlgItemMessage(dialog, kBackgroundCombo, CB_ADDSTRING, 0, (intptr_t)textOf(*gShell.texts, TextStation2));
    platSendDlgItemMessage(dialog, kBackgroundCombo, CB_ADDSTRING, 0, (intptr_t)textOf(*gShell.texts, TextAlternate));
    // A stored choice the list does not offer is shown as alternation, as the
    // scene runs it, so that OK never stores a value outside the list.
    int16_t choice = gSettings.backgroundChoice;
    if (choice < 0 || choice > 2) choice = 2;
    platSendDlgItemMessage(dialog, kBackgroundCombo, CB_SETCURSEL, (uintptr_t)(intptr_t)choice, 0);
    platSendDlgItemMessage(dialog, kCharactersCheck, BM_SETCHECK, gSettings.showCharacters != 0 ? 1 : 0, 0);
    platSendDlgItemMessage(dialog, kMusicCheck, BM_SETCHECK, gSettings.playMusic != 0 ? 1 : 0, 0);
    return 1;
}

static void storeSettingsFromDialog(WindowHandle dialog) {
    gSettings.showCharacters = platSendDlgItemMessage(dialog, kCharactersCheck, BM_GETCHECK, 0, 0) != 0 ? 1 : 0;
    gSettings.playMusic = platSendDlgItemMessage(dialog, kMusicCheck, BM_GETCHECK, 0, 0) != 0 ? 1 : 0;
    gSettings.backgroundChoice = (int16_t)platSendDlgItemMessage(dialog, kBackgroundCombo, CB_GETCURSEL, 0, 0);
    // The user is told when the change is lost; the stored value stays as it was.
    if (!SetRegData(&gSettings, SETTINGS_VALUE))
        platMessageBox(dialog, textOf(*gShell.texts, TextCannotStoreSettings),
                       textOf(*gShell.texts, TextCaptionStoreError));
}

intptr_t settingsDialogProc(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        return initSettingsDialog(dialog);
    case WM_COMMAND:
        switch ((int)(wParam & 0xFFFF)) {
        case IDOK:
            storeSettingsFromDialog(dialog);
            platEndDialog(dialog, 1);
            return 1;
        case IDCANCEL:
            platEndDialog(dialog, 1);
            return 1;
        default:
            return 0;
        }
    case WM_CLOSE:
        platEndDialog(dialog, 1);
        return 1;
    default:
        return 0;
    }
}
