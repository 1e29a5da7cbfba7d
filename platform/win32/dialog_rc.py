#!/usr/bin/env python3
"""Writes dialog 101 as a resource script DIALOGEX from the dialog's text form.

The text form (Shift_JIS) is the one source of the dialog's layout and texts;
the resource script is written in UTF-8 for the resource compiler.
usage: dialog_rc.py DIALOG_TEXT OUTPUT_RC
"""
import shlex
import sys

CONTROL_STYLES = {
    "DEFPUSHBUTTON": ('"Button"', "BS_DEFPUSHBUTTON | WS_TABSTOP"),
    "PUSHBUTTON": ('"Button"', "BS_PUSHBUTTON | WS_TABSTOP"),
    "COMBOBOX": ('"ComboBox"', "CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP"),
    "LTEXT": ('"Static"', "SS_LEFT | WS_GROUP"),
    "AUTOCHECKBOX": ('"Button"', "BS_AUTOCHECKBOX | WS_TABSTOP"),
}


def quoted(text):
    return '"' + text.replace('"', '""') + '"'


def convert(source, dialog_id=101):
    out = ["#pragma code_page(65001)", ""]
    body = []
    for line in source.splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        words = shlex.split(line, posix=True)
        kind = words[0]
        if kind == "DIALOG":
            x, y, w, h, points = words[1:6]
            face, caption = words[6], words[7]
            out.append(f"{dialog_id} DIALOGEX {x}, {y}, {w}, {h}")
            out.append("STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT")
            out.append(f"CAPTION {quoted(caption)}")
            out.append(f"FONT {points}, {quoted(face)}")
            continue
        ident, x, y, w, h, text = words[1:7]
        extra = words[7:]
        if kind == "ICON":
            body.append(f"    ICON {text}, {ident}, {x}, {y}, {w}, {h}")
            continue
        if kind not in CONTROL_STYLES:
            raise SystemExit(f"unknown control kind {kind}")
        cls, style = CONTROL_STYLES[kind]
        for flag in extra:
            if flag != "SS_CENTERIMAGE":
                raise SystemExit(f"unknown flag {flag}")
            style += " | SS_CENTERIMAGE"
        body.append(f"    CONTROL {quoted(text)}, {ident}, {cls}, {style}, {x}, {y}, {w}, {h}")
    out.append("BEGIN")
    out.extend(body)
    out.append("END")
    return "\n".join(out) + "\n"


def main():
    with open(sys.argv[1], "rb") as f:
        source = f.read().decode("cp932")
    text = convert(source)
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
