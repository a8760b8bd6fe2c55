#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

"""Writes the sheet-file fixtures of this folder as raw code page 932 bytes.

Run once after changing it: python3 tests/data/make_fixtures.py
The .123 files are committed; the tests never run this script.
"""

from pathlib import Path

HERE = Path(__file__).resolve().parent
CRLF = b"\r\n"
HEADER = "【ざぶきのすけ】Ver.1.0"


def enc(text):
    return text.encode("cp932")


def head(memo, geometry=(" 1380 ", " 2265 ", " 6420 ", " 9915 ")):
    return [enc(HEADER), *(enc(g) for g in geometry), enc(memo)] + [b"RESERVED"] * 5


def row(memo1, memo2, value, reserved=("", "", "", "", "")):
    return [enc(memo1), enc(memo2), enc(value), *(enc(r) for r in reserved)]


def crlf_file(lines, last_newline=True):
    data = CRLF.join(lines)
    return data + CRLF if last_newline else data


# A normal sheet: kanji, hiragana, katakana, half-width katakana, "～" (0x8160), a NEC special
# character, leading and trailing blanks, empty memos, reserved texts on one row, and value lines
# the writer would not produce ("2.50", a long fraction).
NORMAL = head("2024年 家計簿～ﾒﾓ") + [
    *row("食費", "ｽｰﾊﾟｰ ﾏﾙｴﾂ", " 2.50 "),
    *row("ひらがな～カタカナ", "漢字と記号【】①", "-350 ",
         ("reserved 1", "", "予備の三", "", "ﾖﾋﾞ5")),
    *row("  前後に空白  ", "", " 0 "),
    *row("", "値だけ", " 1380 "),
    # The last line is not empty, so that a file without the final CR LF still has it.
    *row("ＡＢＣ全角", "abc half", " 0.333333333333333 ", ("", "", "", "", "最後の予備")),
]


def numbered_rows(count):
    lines = head("行数の試験")
    for k in range(1, count + 1):
        lines += row(f"行{k}", f"ﾃﾞｰﾀ{k}", f" {k} ")
    return lines


def main():
    fixtures = {
        "normal.123": crlf_file(NORMAL),
        "lf_only.123": b"\n".join(NORMAL) + b"\n",
        "no_final_newline.123": crlf_file(NORMAL, last_newline=False),
        "rows301.123": crlf_file(numbered_rows(301)),
        "rows302.123": crlf_file(numbered_rows(302)),
        # Everything but line 1 is a good sheet: the signature alone decides.
        "foreign.123": crlf_file([enc("これはメモ帳で書いたファイルです。")] + NORMAL[1:]),
        "signature_only.123": crlf_file([enc(HEADER)]),
        # Row 2 stops after its value line: lines 20 to 22 are there, line 23 is not.
        "ends_in_row.123": crlf_file(NORMAL[:11 + 8 + 3]),
        # Line 13 (memo 2 of row 1) holds a lead byte followed by a blank, which no code page 932
        # character is.
        "invalid_bytes.123": crlf_file(
            NORMAL[:12] + [enc("ﾒﾓ") + b"\x82\x20" + enc("壊れ")] + NORMAL[13:]),
    }
    for name, data in fixtures.items():
        (HERE / name).write_bytes(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
