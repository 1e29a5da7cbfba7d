// The dialog font for each language: the shell dialog font for English, a
// Japanese face the system has for Japanese.
#pragma once
#include "platform/win32/win32_api.h"
#include "texts/texts.h"

#include <cstdint>
#include <vector>

// The first Japanese face the system has, the user interface faces of
// Windows 10/11 first; null when there is none at all.
const wchar_t* japaneseDialogFace();
// A copy of the extended dialog template `data` with the font of `language`.
std::vector<uint8_t> dialogTemplateFor(const uint8_t* data, uint32_t size, Language language);
// With SNOWLARK_DIALOG_FIT set, tells on stderr how wide each control's text
// is in the control's font beside the room the control has for it.
void reportDialogFit(HWND dialog);
