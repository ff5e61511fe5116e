#!/usr/bin/env python3
"""Writes the grid's two sort-mark bitmaps, resources/bbup1.bmp and
resources/bbdown1.bmp: 8 x 9 pixels, 16 colours (4 bits per pixel).

Run it again after changing a pattern; the output is the same byte for byte
on every run. Standard library only.
"""
import os
import struct

# '.' silver, 'd' dark grey, 'w' white; rows from top to bottom.
ASCENDING = [
    "........",
    "...dw...",
    "..d..w..",
    "..d..w..",
    ".d....w.",
    ".d....w.",
    "d......w",
    "wwwwwwww",
    "........",
]
DESCENDING = [
    "........",
    "dddddddw",
    "d......w",
    ".d....w.",
    ".d....w.",
    "..d..w..",
    "..d..w..",
    "...dw...",
    "........",
]

# The Windows 16-colour palette, (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
INDEX = {".": 7, "d": 8, "w": 15}


def bitmap(rows):
    width, height = len(rows[0]), len(rows)
    stride = ((width * 4 + 31) // 32) * 4
    pixels = b""
    for row in reversed(rows):  # a DIB is stored bottom-up
        line = bytearray(stride)
        for x, mark in enumerate(row):
            line[x // 2] |= INDEX[mark] << (4 if x % 2 == 0 else 0)
        pixels += bytes(line)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 0, 0, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + palette + pixels


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    for name, rows in (("bbup1.bmp", ASCENDING), ("bbdown1.bmp", DESCENDING)):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(bitmap(rows))


if __name__ == "__main__":
    main()
