#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

"""Writes cp932.txt: every one- and two-byte code of code page 932 with its character, as the
sheet file reads it. The table comes from Python's own cp932 codec, a converter apart from the
ones the program uses, so the converter test compares them with a third party.

Run once after changing it: python3 tests/data/make_cp932_table.py
The table is committed; the tests never run this script.
"""

from pathlib import Path

HERE = Path(__file__).resolve().parent

# Single bytes that are neither a character nor a lead byte. Python (like Windows) gives them
# U+0080 and private characters; the sheet file refuses them, as glibc does.
REFUSED_SINGLE_BYTES = {0x80, 0xA0, 0xFD, 0xFE, 0xFF}


def decoded(code):
    try:
        text = code.decode("cp932")
    except UnicodeDecodeError:
        return None
    return text if len(text) == 1 else None


def main():
    lines = ["# code page 932: code (hex bytes) and character (hex UTF-16), one- and two-byte codes"]
    for b in range(256):
        ch = None if b in REFUSED_SINGLE_BYTES else decoded(bytes([b]))
        if ch is not None:
            lines.append(f"{b:02X} {ord(ch):04X}")
    for lead in range(0x80, 0x100):
        for trail in range(0x100):
            ch = decoded(bytes([lead, trail]))
            if ch is not None:
                lines.append(f"{lead:02X}{trail:02X} {ord(ch):04X}")
    (HERE / "cp932.txt").write_text("\n".join(lines) + "\n", encoding="ascii")


if __name__ == "__main__":
    main()
