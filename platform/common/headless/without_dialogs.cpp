// Dialogs, loadable components and the error log, for a platform that has
// none of them: the recorder, which draws the saver's scene alone, and the
// page. A dialog is refused, no component loads, and nothing is logged.
#include "platform/dialog.h"
#include "platform/library.h"
#include "platform/log_files.h"

intptr_t platDialogBox(int templateId, WindowHandle owner, DialogProc proc, Language language) {
    (void)language;
    (void)templateId;
    (void)owner;
    (void)proc;
    return -1;
}
void platSetDialogTexts(WindowHandle dialog, const char* caption, const char* const* controlTexts, int count) {
    (void)dialog;
    (void)caption;
    (void)controlTexts;
    (void)count;
}
intptr_t platSendDlgItemMessage(WindowHandle dialog, int controlId, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)dialog;
    (void)controlId;
    (void)message;
    (void)wParam;
    (void)lParam;
    return 0;
}
int platEndDialog(WindowHandle dialog, intptr_t result) {
    (void)dialog;
    (void)result;
    return 0;
}
LibraryHandle platLoadLibrary(const char* name) {
    (void)name;
    return 0;
}
void* platGetProcAddress(LibraryHandle library, const char* functionName) {
    (void)library;
    (void)functionName;
    return nullptr;
}
void platFreeLibrary(LibraryHandle library) { (void)library; }
intptr_t platLogCreate(const char* folder, const char* fileName) {
    (void)folder;
    (void)fileName;
    return 0;
}
void platLogWrite(intptr_t file, const void* bytes, uint32_t length) {
    (void)file;
    (void)bytes;
    (void)length;
}
void platLogClose(intptr_t file) { (void)file; }
