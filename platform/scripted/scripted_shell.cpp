/*
 * Stands in memory for the registry, log files, settings dialog and loadable components, steered
 * by shellScript and reported in shellRecord. Calls that open something map a new number to a path
 * or name; later calls look that number up and fail or do nothing when it is gone. A dialog runs
 * entirely inside platDialogBox: it hands WM_INITDIALOG and then the scripted actions to the
 * program's procedure, which works back on shellRecord.dialog through the other dialog calls.
 * resetShell gives the next test an empty script and record.
 */
#include "platform/scripted/scripted_shell.h"

#include "platform/common/dialog_template.h"
#include "platform/dialog.h"
#include "platform/library.h"
#include "platform/log_files.h"
#include "platform/password_components.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/scripted/scripted_platform.h"

#include <algorithm>

namespace scripted {

ShellScript shellScript;
ShellRecord shellRecord;

namespace {

std::map<RegKey, std::string> gOpenKeys;
// resetShell leaves the three handle counters running, so a handle kept from before a reset does
// not match one opened later.
RegKey gNextKey = 0x10;
std::map<intptr_t, std::string> gOpenLogs;
intptr_t gNextLog = 1;
std::map<LibraryHandle, std::string> gLoaded;
LibraryHandle gNextLibrary = 0x40;
DialogTemplate gDialog;
const WindowHandle kDialogWindow = 0x900;

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

int fakeVerifyScreenSavePwd(WindowHandle saverWindow) {
    shellRecord.componentCalls.push_back("VerifyScreenSavePwd " + std::to_string(saverWindow));
    // The hook runs before the answer is read, so it can still change verifyAnswer for this call.
    if (shellScript.whileVerifying) shellScript.whileVerifying();
    return shellScript.verifyAnswer;
}

int fakePwdChangePasswordA(const char* provider, WindowHandle parent, uint32_t reserved1, uint32_t reserved2) {
    shellRecord.componentCalls.push_back("PwdChangePasswordA " + std::string(provider) + " " + std::to_string(parent) +
                                         " " + std::to_string(reserved1) + " " + std::to_string(reserved2));
    return 1;
}

// Ticks and selections only change the state and send the procedure nothing: the program sees them
// when it asks with BM_GETCHECK or CB_GETCURSEL.
void applyDialogAction(WindowHandle dialog, DialogProc proc, const DialogAction& action) {
    DialogState& state = shellRecord.dialog;
    switch (action.kind) {
    case DialogClickCheck:
        state.checks[action.control] = action.value;
        break;
    case DialogSelect:
        // The user can only pick an entry the list shows.
        if (action.value >= 0 && action.value < (int)state.comboItems.size()) state.comboSelection = action.value;
        break;
    case DialogCommand:
        // The id fills the low word; the high word stays 0, the notification code of a button
        // click.
        proc(dialog, WM_COMMAND, (uintptr_t)(uint16_t)action.control, 0);
        break;
    case DialogCloseBox:
        proc(dialog, WM_CLOSE, 0, 0);
        break;
    }
}

}  // namespace

void resetShell() {
    shellScript = ShellScript{};
    shellRecord = ShellRecord{};
    // Emptying the maps along with the counts keeps a late close from taking a live count below 0:
    // its handle is no longer found.
    gOpenKeys.clear();
    gOpenLogs.clear();
    gLoaded.clear();
}

}  // namespace scripted

using namespace scripted;

// ---- settings store ----
int platRegCreateKey(RegKey root, const char* subKey, RegKey* key) {
    if (root != kRegUsers && root != kRegCurrentUser) return 0;
    std::string path = std::string(root == kRegUsers ? "HKEY_USERS\\" : "HKEY_CURRENT_USER\\") + subKey;
    if (contains(shellScript.unopenableKeys, path)) return 0;
    shellRecord.registry[path];  // created when missing
    *key = gNextKey++;
    // Two opens of one path get two handles onto the same values and count as two live keys.
    gOpenKeys[*key] = path;
    shellRecord.liveKeys += 1;
    return 1;
}

int platRegQueryValue(RegKey key, const char* name, uint32_t* type, uint8_t* data, uint32_t* length) {
    auto open = gOpenKeys.find(key);
    if (open == gOpenKeys.end()) return 0;
    auto& values = shellRecord.registry[open->second];
    auto it = values.find(name);
    // On entry *length is the room in data, on success the bytes copied. A value of 4 bytes asked
    // for with room for 2 returns 0 and leaves data and *length as they were.
    if (it == values.end() || it->second.bytes.size() > *length) return 0;
    std::copy(it->second.bytes.begin(), it->second.bytes.end(), data);
    *length = (uint32_t)it->second.bytes.size();
    if (type) *type = it->second.type;
    return 1;
}

int platRegSetValue(RegKey key, const char* name, uint32_t type, const uint8_t* data, uint32_t length) {
    auto open = gOpenKeys.find(key);
    if (open == gOpenKeys.end() || shellScript.failValueWrites) return 0;
    shellRecord.registry[open->second][name] = RegistryValue{type, std::vector<uint8_t>(data, data + length)};
    return 1;
}

void platRegCloseKey(RegKey key) {
    if (gOpenKeys.erase(key)) shellRecord.liveKeys -= 1;
}

// ---- error log files ----
intptr_t platLogCreate(const char* folder, const char* fileName) {
    if (!shellScript.logFolderExists || contains(shellScript.blockedLogNames, fileName)) return 0;
    std::string path = std::string(folder) + "/" + fileName;
    shellRecord.logFiles[path].clear();
    record.events.push_back("LogFile " + path);
    intptr_t file = gNextLog++;
    gOpenLogs[file] = path;
    shellRecord.liveLogFiles += 1;
    return file;
}

void platLogWrite(intptr_t file, const void* bytes, uint32_t length) {
    auto it = gOpenLogs.find(file);
    if (it != gOpenLogs.end()) shellRecord.logFiles[it->second].append((const char*)bytes, length);
}

void platLogClose(intptr_t file) {
    if (gOpenLogs.erase(file)) shellRecord.liveLogFiles -= 1;
}

// ---- dialogs ----
intptr_t platDialogBox(int templateId, WindowHandle owner, DialogProc proc, Language language) {
    const uint8_t* data;
    uint32_t size;
    if (!platFindResource(ResourceDialog, templateId, &data, &size) || !parseDialogTemplate(data, size, &gDialog))
        return -1;
    record.events.push_back("DialogBox " + std::to_string(templateId) + " owner " + std::to_string(owner));
    DialogState& state = shellRecord.dialog;
    // Entries, ticks and the result of an earlier dialog are dropped here, so a test must read
    // them before the next one is shown.
    state = DialogState{};
    state.shown = 1;
    state.language = language;
    // Sized before WM_INITDIALOG, because platSetDialogTexts assigns by index and the procedure
    // may call it from there.
    state.controlTexts.assign(gDialog.controlCount, "");
    proc(kDialogWindow, WM_INITDIALOG, 0, 0);
    // Actions left over once the dialog has ended stay queued for the next one; a dialog ended
    // during WM_INITDIALOG uses none.
    while (!state.ended && !shellScript.dialogActions.empty()) {
        DialogAction action = shellScript.dialogActions.front();
        shellScript.dialogActions.pop_front();
        applyDialogAction(kDialogWindow, proc, action);
    }
    // Here -1 means that the script ran out while the dialog was still open.
    return state.ended ? state.result : -1;
}

intptr_t platSendDlgItemMessage(WindowHandle dialog, int controlId, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    DialogState& state = shellRecord.dialog;
    const DialogControl* control = findDialogControl(&gDialog, controlId);
    int isCombo = message == CB_ADDSTRING || message == CB_SETCURSEL || message == CB_GETCURSEL;
    int isCheck = message == BM_SETCHECK || message == BM_GETCHECK;
    // A wrong window, an unknown id, a message for another kind of control or one not handled
    // below counts as bad and changes nothing else.
    if (dialog != kDialogWindow || !control || (isCombo && control->kind != ControlComboBox) ||
        (isCheck && control->kind != ControlCheckBox) || (!isCombo && !isCheck)) {
        state.badMessages += 1;
        return 0;
    }
    switch (message) {
    case CB_ADDSTRING:
        state.comboItems.push_back((const char*)lParam);
        return (intptr_t)state.comboItems.size() - 1;
    case CB_SETCURSEL:
        // An index outside the list clears the selection and reports -1.
        state.comboSelection = (intptr_t)wParam >= 0 && wParam < state.comboItems.size() ? (int)wParam : -1;
        return state.comboSelection;
    case CB_GETCURSEL:
        return state.comboSelection;
    case BM_SETCHECK:
        state.checks[controlId] = (int)wParam;
        return 0;
    default: {  // BM_GETCHECK: a box never set is unchecked
        auto it = state.checks.find(controlId);
        return it == state.checks.end() ? 0 : it->second;
    }
    }
}

// A count other than the template's is a mistake the test should see.
void platSetDialogTexts(WindowHandle dialog, const char* caption, const char* const* controlTexts, int count) {
    DialogState& state = shellRecord.dialog;
    // While a dialog is open controlTexts has this same count, so the loop below stays inside it.
    if (dialog != kDialogWindow || count != gDialog.controlCount) {
        state.badMessages += 1;
        return;
    }
    if (caption) state.caption = caption;
    for (int i = 0; i < count; ++i)
        if (controlTexts[i]) state.controlTexts[i] = controlTexts[i];
}

int platEndDialog(WindowHandle dialog, intptr_t result) {
    if (dialog != kDialogWindow) return 0;
    // Only marks the end: platDialogBox leaves its loop after the procedure returns, and a second
    // call before that replaces the result.
    shellRecord.dialog.ended = 1;
    shellRecord.dialog.result = result;
    return 1;
}

// ---- components ----
LibraryHandle platLoadLibrary(const char* name) {
    // Asked with count, since operator[] would add the unknown name to the script.
    if (!shellScript.components.count(name)) return 0;
    LibraryHandle library = gNextLibrary++;
    gLoaded[library] = name;
    shellRecord.liveLibraries += 1;
    return library;
}

void* platGetProcAddress(LibraryHandle library, const char* functionName) {
    auto it = gLoaded.find(library);
    if (it == gLoaded.end() || !contains(shellScript.components[it->second], functionName)) return nullptr;
    std::string function = functionName;
    if (function == VERIFY_FUNCTION) return (void*)&fakeVerifyScreenSavePwd;
    if (function == CHANGE_FUNCTION) return (void*)&fakePwdChangePasswordA;
    // A name the script lists but that has no fake here gives null too.
    return nullptr;
}

void platFreeLibrary(LibraryHandle library) {
    if (gLoaded.erase(library)) shellRecord.liveLibraries -= 1;
}
