/*
 * Converts one text into the caller's buffer, which must outlive the returned pointer.
 */
#include "shell/terminal_text.h"

#include "platform/user_files.h"

const char* terminalText(const TextTable& texts, TextKey key, TerminalText& buffer) {
    platTerminalText(textOf(texts, key), buffer.text, sizeof buffer.text);
    return buffer.text;
}
