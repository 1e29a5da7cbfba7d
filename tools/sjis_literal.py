#!/usr/bin/python3
"""Prints a C string literal holding the Shift_JIS (code page 932) bytes of each argument.

Every byte is written as a \\x escape, so the literal never runs into a following
hex digit. Usage: tools/sjis_literal.py "サーフェス作成に失敗"
"""
import sys

for text in sys.argv[1:]:
    data = text.encode("cp932")
    print('"' + "".join("\\x%02x" % b for b in data) + '"  // ' + text)
