#!/usr/bin/env python3
"""Writes zabuki.ico: the icon the window draws for itself (a blue ruled sheet on the window's
green), at the sizes Windows asks for, each entry a PNG image.

Run once after changing it: python3 packaging/windows/make_icon.py
The .ico is committed; the build never runs this script.
"""

import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
GREEN = (0xC0, 0xFF, 0xC0)  # the window's background
BLUE = (0x00, 0x00, 0xFF)
SIZES = (16, 24, 32, 48, 64, 256)


def pixels(size):
    """The same strokes as the window's own icon: a frame, a line every quarter, one upright."""
    image = [[GREEN] * size for _ in range(size)]
    for i in range(size):
        image[0][i] = image[size - 1][i] = image[i][0] = image[i][size - 1] = BLUE
    step = size // 4
    for y in range(step, size - 1, step):
        for x in range(2, size - 2):
            image[y][x] = BLUE
    upright = size * 2 // 3
    for y in range(2, size - 2):
        image[y][upright] = BLUE
    return image


def png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + bytes(c for rgb in row for c in (*rgb, 0xFF)) for row in pixels(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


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
