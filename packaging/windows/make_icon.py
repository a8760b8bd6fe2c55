#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The zabuki authors
# SPDX-License-Identifier: MIT

"""Writes zabuki.ico from the program's icon (packaging/io.github.zabuki.Zabuki.svg) at the sizes
Windows asks for, each entry a PNG image drawn by rsvg-convert (Debian: librsvg2-bin).

Run once after changing the icon: python3 packaging/windows/make_icon.py
The .ico is committed; the build never runs this script.
"""

import struct
import subprocess
from pathlib import Path

HERE = Path(__file__).resolve().parent
SVG = HERE.parent / "io.github.zabuki.Zabuki.svg"
SIZES = (16, 24, 32, 48, 64, 256)


def png(size):
    return subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), str(SVG)],
                          check=True, capture_output=True).stdout


def main():
    images = [png(size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        side = 0 if size == 256 else size  # 0 stands for 256
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    (HERE / "zabuki.ico").write_bytes(out + b"".join(images))


if __name__ == "__main__":
    main()
