#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

"""Writes the seed inputs of the fuzz targets, one folder per target.

Run after changing it: python3 fuzz/corpus/make_seeds.py
The seeds are committed; so are inputs that a fuzz run once found failing (copy them into the
target's folder under a name that says what they hold). Sheet files are encoded here by Python's
own cp932 codec, independently of the code under test.
"""

import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent
CRLF = b"\r\n"
HEADER = "【ざぶきのすけ】Ver.1.0"
DIGITS400 = "1" + "0" * 399


def enc(text):
    return text.encode("cp932")


def head(memo="メモ", geometry=(" 1380 ", " 2265 ", " 6420 ", " 9915 "), header=HEADER):
    return [enc(header), *(enc(g) for g in geometry), enc(memo)] + [b"RESERVED"] * 5


def row(memo1, memo2, value, reserved=("", "", "", "", "")):
    return [enc(memo1), enc(memo2), value if isinstance(value, bytes) else enc(value),
            *(enc(r) for r in reserved)]


def crlf(lines, end=CRLF, last=True):
    data = end.join(lines)
    return data + end if last else data


def rows(count):
    lines = head("行数")
    for k in range(1, count + 1):
        lines += row(f"行{k}", f"ﾃﾞｰﾀ{k}", f" {k} ")
    return lines


SHEETS = {
    "normal.123": crlf(head("2024年 家計簿～ﾒﾓ") + row("食費", "ｽｰﾊﾟｰ", " 2.5 ")
                       + row("ひらがな", "漢字【】①", "-350 ", ("予備1", "", "予備3", "", "ﾖﾋﾞ5"))
                       + row("  前後に空白  ", "", " 0 ") + row("", "値だけ", " 1380 ")),
    "no_rows.123": crlf(head("")),
    "no_final_newline.123": crlf(head() + row("a", "b", " 1 "), last=False),
    "lf_only.123": crlf(head() + row("a", "b", " 1 "), end=b"\n"),
    "header_with_more.123": crlf(head(header="【ざぶきのすけ】Ver.9.9 other") + row("x", "y", "7")),
    "signature_only.123": enc(HEADER) + CRLF,
    "empty.123": b"",
    "foreign.txt": b"just some text\r\nwith lines\r\n",
    "ends_in_row.123": crlf(head() + row("a", "b", " 1 ")[:5]),
    "rows301.123": crlf(rows(301)),
    "rows302.123": crlf(rows(302)),
    "lone_cr.123": crlf(head() + [b"a\rb", b"m2", b" 1 "] + [b""] * 5),
    "cr_in_value.123": crlf(head() + [b"a", b"b", b" 5\r7 "] + [b""] * 5),
    "nul_in_texts.123": crlf(head("a\0b") + row("\0", "x\0y", " 1\0 2 ", ("\0\0", "", "", "", ""))),
    "broken_double_byte_at_line_end.123": crlf(head() + [enc("漢") + b"\x8a", b"b", b" 1 "]
                                                + [b""] * 5),
    "broken_double_byte_at_file_end.123": crlf(head() + row("a", "b", " 1 ")[:7] + [b"\x8a"],
                                               last=False),
    "huge_numbers.123": crlf(head(geometry=(DIGITS400, " 1e999 ", "nan", "-inf"))
                             + row("400 digits", "", DIGITS400) + row("1e999", "", " 1e999 ")
                             + row("-1e999", "", "-1e999 ") + row("nan", "", "nan")
                             + row("inf", "", "inf") + row("tiny", "", "0." + "0" * 398 + "1")),
    "code_page_corners.123": crlf(head("～－￥\\") + row("ｱｲｳｴｵﾞﾟ｡｢｣", "①Ⅰ㈱髙﨑", " 1 ")
                                  + [b"\xed\x40\x87\x90\xfa\x4a", b"\xf0\x40\xf9\xfc", b" 2 "]
                                  + [b""] * 5),
}

VALUE_TEXTS = ["12abc", " 1 2 3 ", "1.2.3", "-.5", " 123.5 ", "1.5E+20", "2e3", "1,000", "+5",
               "1.e5", ".e5", "1e+", "1e+-5", "-", ".", "-.", "", "\t1\n2", "1e999", "-1e999",
               "nan", "inf", DIGITS400, "9" * 400, "0." + "0" * 399 + "1", "1e-400",
               "4.94065645841247E-324", "1.79769313486232E+308", "0.333333333333333",
               "1e99999999999999999999", "０１２"]

COERCE_TEXTS = [" 1380 ", "-350 ", " 9915.5 ", "1,000.5", "1e38", "3.5e38", "1e-50", "", " ",
                "12 34", "1,,2", ",5", ".5", "1.", "-", "1e", "+1E+5", "nan", "inf", DIGITS400,
                "\t7\t", "1,2,3"]

CALC_TEXTS = ["12+30", "10/4", "0/5", "7-10", "0.1+0.2", "1/3", "1.5.2*2", "", "5", "5+", "+5",
              "-5", "-3*2", "2*-3", "1+2+3", "8/0", "8/0.0", "8/.", "1.5E+20+1", "9" * 400 + "*2",
              "1/" + "9" * 400, "1e308*10", "150+50", "1e999-1e999", "abc+def"]

DOUBLES = [1.7976931348623157e308, 5e-324, 1e15, 999999999999999.9, 0.1, -0.0, 1 / 3, -2.5, 1e-5]
FLOATS = [3.4028234663852886e38, 1.4e-45, 1234567.8, 1380.0, -350.0, 16777217.0, 8589973000.0]

CP932_BYTES = {
    "signature": enc("【ざぶきのすけ】"),
    "half_width_katakana": enc("ｱｲｳｴｵﾞﾟ｡｢｣"),
    "duplicate_codes": b"\xed\x40\xee\xfc\x87\x90\xfa\x4a\xfa\x54\xfa\x5b",
    "user_defined": b"\xf0\x40\xf9\xfc",
    "not_cp932_singles": b"a\x80b\xa0c\xfdd",
    "lead_at_end": b"abc\x82",
    "bad_trail": b"a\x82\x20z",
    "backslash_trail": enc("表予ソ"),
    "utf16_one_way": "¥〜−—‖‾¢£¬".encode("utf-16-le"),
    "utf16_held": "～－￥\\漢ｱ".encode("utf-16-le"),
    "utf16_surrogates": "a😀\ud800".encode("utf-16-le", "surrogatepass"),
}


def write(folder, name, data):
    path = HERE / folder / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def main():
    for name, data in SHEETS.items():
        write("sheet_reader", name, data)
    for folder, texts in (("value_parse", VALUE_TEXTS), ("coerce_number", COERCE_TEXTS),
                          ("quick_calc", CALC_TEXTS)):
        for i, text in enumerate(texts):
            write(folder, f"text{i:02}", text.encode("ascii", "replace") if text.isascii()
                  else text.encode("utf-8"))
    for i, value in enumerate(DOUBLES):
        write("value_parse", f"double{i:02}", struct.pack("<d", value))
    for i, value in enumerate(FLOATS):
        write("coerce_number", f"float{i:02}", struct.pack("<f", value))
    for name, data in CP932_BYTES.items():
        write("cp932", name, data)


if __name__ == "__main__":
    main()
