/*
 * Turns the text of a dialog into a DialogTemplate in one forward pass over the bytes. The small
 * readers share a Cursor: each skips leading blanks, takes one token and leaves the cursor just
 * behind it, so the order of the reads in parseDialogTemplate is the grammar. A malformed or
 * overlong token makes a reader return 0, and the parse stops there, leaving in the output
 * whatever was filled in so far.
 */
#include "platform/common/dialog_template.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Cursor {
    const uint8_t* at;
    const uint8_t* end;
};

// A carriage return counts as a blank, so lines ending in CR LF parse like those ending in LF; the
// line feed itself is left for atLineEnd to see.
void skipBlanks(Cursor* c) {
    while (c->at < c->end && (*c->at == ' ' || *c->at == '\t' || *c->at == '\r')) ++c->at;
}

int atLineEnd(Cursor* c) {
    skipBlanks(c);
    return c->at >= c->end || *c->at == '\n';
}

int readWord(Cursor* c, char* out, size_t capacity) {
    skipBlanks(c);
    size_t n = 0;
    while (c->at < c->end && *c->at > ' ' && *c->at != '"') {
        // One byte stays free for the terminator: a 24-byte buffer takes a word of 23 characters,
        // and a longer one is refused, not cut.
        if (n + 1 >= capacity) return 0;
        out[n++] = (char)*c->at++;
    }
    out[n] = '\0';
    return n > 0;
}

int readNumber(Cursor* c, int* value) {
    char word[16];
    if (!readWord(c, word, sizeof word)) return 0;
    char* stop;
    long v = strtol(word, &stop, 10);
    // The number must fill the whole word: "12x" stops at the x and is refused.
    if (*stop != '\0' || v < -32768 || v > 32767) return 0;
    *value = (int)v;
    return 1;
}

// A quoted text; Shift_JIS never uses '"' or a line feed as a trail byte, so
// the closing quote is found byte by byte.
int readQuoted(Cursor* c, char* out, size_t capacity) {
    skipBlanks(c);
    if (c->at >= c->end || *c->at != '"') return 0;
    ++c->at;
    size_t n = 0;
    while (c->at < c->end && *c->at != '"' && *c->at != '\n') {
        if (n + 1 >= capacity) return 0;
        out[n++] = (char)*c->at++;
    }
    if (c->at >= c->end || *c->at != '"') return 0;
    ++c->at;
    out[n] = '\0';
    return 1;
}

int kindOf(const char* word) {
    // The order must match DialogControlKind, because the index becomes the control's kind: LTEXT
    // gives 3, which is ControlLabel.
    static const char* const kNames[] = {"DEFPUSHBUTTON", "PUSHBUTTON", "COMBOBOX", "LTEXT", "AUTOCHECKBOX", "ICON"};
    for (int i = 0; i < 6; ++i)
        if (strcmp(word, kNames[i]) == 0) return i;
    return -1;
}

}  // namespace

int parseDialogTemplate(const uint8_t* data, uint32_t size, DialogTemplate* out) {
    // Zeroing starts controlCount at 0 and leaves centerVertically 0 for controls without the
    // flag.
    memset(out, 0, sizeof *out);
    Cursor c = {data, data + size};
    int haveFrame = 0;
    while (c.at < c.end) {
        skipBlanks(&c);
        if (c.at < c.end && *c.at == '#') {
            while (c.at < c.end && *c.at != '\n') ++c.at;
        } else if (!atLineEnd(&c)) {
            char word[24];
            if (!readWord(&c, word, sizeof word)) return 0;
            if (strcmp(word, "DIALOG") == 0) {
                if (haveFrame || !readNumber(&c, &out->x) || !readNumber(&c, &out->y) || !readNumber(&c, &out->width) ||
                    !readNumber(&c, &out->height) || !readNumber(&c, &out->fontPoints) ||
                    !readQuoted(&c, out->fontFace, sizeof out->fontFace) ||
                    !readQuoted(&c, out->caption, sizeof out->caption))
                    return 0;
                haveFrame = 1;
            } else {
                int kind = kindOf(word);
                if (kind < 0 || out->controlCount >= (int)(sizeof out->controls / sizeof out->controls[0])) return 0;
                DialogControl* control = &out->controls[out->controlCount++];
                control->kind = kind;
                if (!readNumber(&c, &control->id) || !readNumber(&c, &control->x) || !readNumber(&c, &control->y) ||
                    !readNumber(&c, &control->width) || !readNumber(&c, &control->height) ||
                    !readQuoted(&c, control->text, sizeof control->text))
                    return 0;
                while (!atLineEnd(&c)) {
                    if (!readWord(&c, word, sizeof word) || strcmp(word, "SS_CENTERIMAGE") != 0) return 0;
                    control->centerVertically = 1;
                }
            }
            if (!atLineEnd(&c)) return 0;
        }
        if (c.at < c.end) ++c.at;  // the line feed
    }
    // Controls may come before the DIALOG line, but a text without one is refused.
    return haveFrame;
}

const DialogControl* findDialogControl(const DialogTemplate* dialog, int id) {
    for (int i = 0; i < dialog->controlCount; ++i)
        if (dialog->controls[i].id == id) return &dialog->controls[i];
    return nullptr;
}
