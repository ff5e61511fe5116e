#!/usr/bin/env python3
"""Writes resources/zarn.ico: a clock face at 16x16 and 32x32, 32-bit colour.

The icon is drawn from geometry alone, so running this again gives the same
bytes. Usage: scripts/make-icon.py [output path]
"""
import math
import os
import struct
import sys

RIM = (0x8C, 0x4E, 0x1F)  # blue-grey, as B, G, R
FACE = (0xFF, 0xFF, 0xFF)
HAND = (0x30, 0x30, 0x30)
SUBSAMPLES = 4  # per axis, for smooth edges


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def colour_at(x, y, size):
    """Colour and opacity of one sample point; coordinates in pixels."""
    c = size / 2.0
    radius = size / 2.0 - 0.5
    rim = max(1.25, size / 14.0)
    hand = max(1.6, size / 12.0)
    r = math.hypot(x - c, y - c)
    if r > radius:
        return None
    if r > radius - rim:
        return RIM
    # Ten past ten: the hour hand short, the minute hand long.
    hour = (c - 0.30 * size * math.sin(math.radians(60)), c - 0.30 * size * math.cos(math.radians(60)))
    minute = (c + 0.38 * size * math.sin(math.radians(60)), c - 0.38 * size * math.cos(math.radians(60)))
    for end in (hour, minute):
        if segment_distance(x, y, c, c, end[0], end[1]) < hand / 2.0:
            return HAND
    return FACE


def render(size):
    """Rows of (b, g, r, a) from top to bottom."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0, 0, 0]
            covered = 0
            for sy in range(SUBSAMPLES):
                for sx in range(SUBSAMPLES):
                    colour = colour_at(px + (sx + 0.5) / SUBSAMPLES, py + (sy + 0.5) / SUBSAMPLES, size)
                    if colour is not None:
                        covered += 1
                        for i in range(3):
                            total[i] += colour[i]
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                alpha = round(255 * covered / SUBSAMPLES ** 2)
                row.append(tuple(round(v / covered) for v in total) + (alpha,))
        rows.append(row)
    return rows


def icon_image(size):
    """One image as an icon stores it: header, colours bottom-up, AND mask."""
    rows = render(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes(pixel) for row in reversed(rows) for pixel in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + pixels + bytes(mask)


def icon_file(sizes):
    images = [icon_image(size) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "zarn.ico")
    with open(path, "wb") as f:
        f.write(icon_file([16, 32]))


if __name__ == "__main__":
    main()
