#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

"""Turns the help text (UTF-8, light markup) into zabuki.wri, a Rich Text document, or into
zabuki.html, the same help for a desktop that has no program for Rich Text.

Markup, one construct a line: "= " the title, "== " a section heading, "- " a list item; other
lines are running text, a blank line ends a paragraph. Every character outside ASCII is written
as a \\u escape, so the document is plain ASCII and opens the same in every word processor.
"""
import sys

FONT = "ＭＳ Ｐゴシック"  # IPAPGothic takes its place where it is not installed


def escape(text):
    out = []
    for ch in text:
        code = ord(ch)
        if ch in "\\{}":
            out.append("\\" + ch)
        elif code < 0x80:
            out.append(ch)
        elif code > 0xFFFF:
            raise ValueError(f"character outside the basic plane: U+{code:X}")
        else:
            out.append(f"\\u{code - 0x10000 if code > 0x7FFF else code}?")
    return "".join(out)


def font_name():
    # The font table names the face in the document's own code page.
    return "".join(f"\\'{b:02x}" for b in FONT.encode("cp932"))


def paragraphs(lines):
    """(kind, text) for each title, heading, item and paragraph."""
    text = []
    for number, line in enumerate(lines, 1):
        line = line.rstrip("\n")
        if line.strip() and "\t" in line:
            raise ValueError(f"line {number}: a tab")
        for prefix, kind in (("== ", "heading"), ("= ", "title"), ("- ", "item")):
            if line.startswith(prefix):
                if text:
                    yield "text", "".join(text)
                    text = []
                yield kind, line[len(prefix):].strip()
                break
        else:
            if line.strip():
                text.append(line.strip())
            elif text:
                yield "text", "".join(text)
                text = []
    if text:
        yield "text", "".join(text)


STYLES = {
    "title": "\\pard\\sb120\\sa240\\qc\\b\\fs36 ",
    "heading": "\\pard\\sb360\\sa120\\b\\fs28 ",
    "item": "\\pard\\fi-300\\li500\\sa80\\fs22 \\bullet\\tab ",
    "text": "\\pard\\sa160\\fs22 ",
}


def rtf(lines):
    out = ["{\\rtf1\\ansi\\ansicpg932\\deff0\\uc1",
           "{\\fonttbl{\\f0\\fnil\\fcharset128 " + font_name() + ";}}",
           "{\\info{\\title " + escape("【ざぶきのすけ】の使い方") + "}}",
           "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440",
           "\\f0\\lang1041"]
    count = 0
    for kind, text in paragraphs(lines):
        out.append(STYLES[kind] + escape(text) + ("\\b0" if kind in ("title", "heading") else "")
                   + "\\par")
        count += 1
    if count == 0:
        raise ValueError("no text")
    out.append("}")
    return "\r\n".join(out) + "\r\n"


HTML_TAGS = {"title": "h1", "heading": "h2", "text": "p"}


def html(lines):
    title = None
    body = []
    in_list = False
    for kind, text in paragraphs(lines):
        if kind == "title" and title is None:
            title = text
        if (kind == "item") != in_list:
            body.append("<ul>" if kind == "item" else "</ul>")
            in_list = kind == "item"
        text = escape_html(text)
        body.append(f"<li>{text}</li>" if kind == "item"
                    else f"<{HTML_TAGS[kind]}>{text}</{HTML_TAGS[kind]}>")
    if not body:
        raise ValueError("no text")
    if in_list:
        body.append("</ul>")
    head = ["<!DOCTYPE html>", '<html lang="ja">', "<head>", '<meta charset="utf-8">',
            f"<title>{escape_html(title or '【ざぶきのすけ】の使い方')}</title>",
            "<style>body { font-family: sans-serif; max-width: 40em; margin: 2em auto;"
            " line-height: 1.6; } h1 { text-align: center; }</style>",
            "</head>", "<body>"]
    return "\n".join(head + body + ["</body>", "</html>"]) + "\n"


def escape_html(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def main():
    if len(sys.argv) != 3 or not sys.argv[2].endswith((".wri", ".html")):
        sys.exit("usage: make-wri.py HELP.txt OUT.wri|OUT.html")
    as_html = sys.argv[2].endswith(".html")
    try:
        with open(sys.argv[1], encoding="utf-8") as source:
            document = html(source) if as_html else rtf(source)
    except (OSError, UnicodeDecodeError, ValueError) as error:
        sys.exit(f"{sys.argv[1]}: {error}")
    with open(sys.argv[2], "w", encoding="utf-8" if as_html else "ascii", newline="") as target:
        target.write(document)


if __name__ == "__main__":
    main()
