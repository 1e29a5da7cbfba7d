#!/usr/bin/python3
"""Writes resources/settings_dialog.txt, dialog 101, in Shift_JIS (code page 932).

The texts are edited here in readable form; the program keeps them as
Shift_JIS bytes. Usage: tools/make_settings_dialog.py [output]
"""
import os
import sys

FRAME = (0, 0, 200, 159, 9, "ＭＳ Ｐゴシック", "動作の設定")

# kind, id, x, y, width, height, text, styles -- in tab order
CONTROLS = [
    ("DEFPUSHBUTTON", 1, 140, 113, 50, 14, "OK", ""),
    ("PUSHBUTTON", 2, 140, 133, 50, 14, "ｷｬﾝｾﾙ", ""),
    ("COMBOBOX", 1000, 64, 91, 64, 61, "", ""),
    ("LTEXT", -1, 13, 93, 48, 8, "背景の選択", ""),
    ("AUTOCHECKBOX", 1005, 14, 115, 104, 10, "キャラクターの有無", ""),
    ("LTEXT", -1, 47, 19, 68, 8, "スノーラーク", ""),
    ("LTEXT", -1, 140, 36, 54, 8, "Ｖｅｒ1.01", ""),
    ("LTEXT", -1, 47, 36, 87, 8, "クリスマススクリーンセーバー", ""),
    ("ICON", -1, 17, 22, 20, 21, "200", ""),
    ("LTEXT", -1, 20, 56, 170, 8, "設定は次の起動から有効です", "SS_CENTERIMAGE"),
    ("LTEXT", -1, 29, 73, 60, 8, "フリーソフト", ""),
    ("AUTOCHECKBOX", 1007, 14, 136, 70, 10, "BGMの有無", ""),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "settings_dialog.txt")
    lines = ["# Dialog 101, the settings dialog. Shift_JIS text: edit tools/make_settings_dialog.py instead."]
    x, y, w, h, points, face, caption = FRAME
    lines.append('DIALOG %d %d %d %d %d "%s" "%s"' % (x, y, w, h, points, face, caption))
    for kind, cid, cx, cy, cw, ch, text, styles in CONTROLS:
        line = '%s %d %d %d %d %d "%s"' % (kind, cid, cx, cy, cw, ch, text)
        if styles:
            line += " " + styles
        lines.append(line)
    with open(out, "wb") as f:
        f.write(("\n".join(lines) + "\n").encode("cp932"))


main()
