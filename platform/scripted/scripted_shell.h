// The scripted settings store, settings dialog, error log files and password
// components: tests seed them, script the user's answers and read back what
// the program did.
#pragma once
#include "platform/handles.h"
#include "texts/texts.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace scripted {

struct RegistryValue {
    uint32_t type;
    std::vector<uint8_t> bytes;
};

// Key paths in the store are "HKEY_USERS\<sub key>" or
// "HKEY_CURRENT_USER\<sub key>".
using RegistryStore = std::map<std::string, std::map<std::string, RegistryValue>>;

enum DialogActionKind : int {
    DialogClickCheck,  // the user sets box `control` to `value`
    DialogSelect,      // the user picks list entry `value` of combo box `control`
    DialogCommand,     // a push button (or Return / Escape): WM_COMMAND with id `control`
    DialogCloseBox,    // the close box: WM_CLOSE
};

struct DialogAction {
    int kind;
    int control;
    int value;
};

struct DialogState {
    int shown = 0;  // dialogs made
    int ended = 0;
    intptr_t result = 0;
    std::vector<std::string> comboItems;
    int comboSelection = -1;
    std::map<int, int> checks;
    int badMessages = 0;  // messages to a missing control or one of another kind
    Language language = LanguageCount;  // the language the dialog was asked for
    std::string caption;                // as set by platSetDialogTexts; unset: empty
    std::vector<std::string> controlTexts;  // in template order; unset: empty
};

struct ShellScript {
    std::vector<std::string> unopenableKeys;  // key paths that fail to open
    int failValueWrites = 0;
    int logFolderExists = 1;                 // ERRORLOG below the current directory
    std::vector<std::string> blockedLogNames;  // names taken by something that is not a file
    std::deque<DialogAction> dialogActions;
    // Loadable components and the functions each exports.
    std::map<std::string, std::vector<std::string>> components;
    int verifyAnswer = 0;                  // what VerifyScreenSavePwd returns
    std::function<void()> whileVerifying;  // runs while the prompt is open
};

struct ShellRecord {
    RegistryStore registry;  // seeded by tests, changed by the program
    int liveKeys = 0;
    std::map<std::string, std::string> logFiles;  // "ERRORLOG/ELOG0000.LOG" -> bytes
    int liveLogFiles = 0;
    DialogState dialog;
    int liveLibraries = 0;
    std::vector<std::string> componentCalls;  // e.g. "PwdChangePasswordA SCRSAVE 1234 0 0"
};

extern ShellScript shellScript;
extern ShellRecord shellRecord;

void resetShell();

}  // namespace scripted
