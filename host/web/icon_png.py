#!/usr/bin/python3
"""Writes the program's icon as a square PNG of the given size, from the
desktop icon's SVG (tools/make_icon.cpp: a background rectangle, then
rectangles of whole pixels), each pixel of the picture scaled by nearest
neighbour. The standard library's zlib packs it.

    icon_png.py ICON.svg SIZE OUT.png"""

import re
import struct
import sys
import zlib


def read_icon(path):
    with open(path) as svg:
        text = svg.read()
    view = [float(v) for v in re.search(r'viewBox="([^"]+)"', text).group(1).split()]
    rects = [(float(x), float(y), float(w), float(h), int(fill, 16)) for x, y, w, h, fill in re.findall(
        r'<rect x="([-\d.]+)" y="([-\d.]+)" width="([\d.]+)" height="([\d.]+)" fill="#([0-9A-Fa-f]{6})"/>', text)]
    background = rects[0][4]
    lit = {}
    for x, y, w, h, fill in rects[1:]:
        for row in range(int(y), int(y + h)):
            for column in range(int(x), int(x + w)):
                lit[row, column] = fill
    return view, background, lit


def chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)


def main():
    if len(sys.argv) != 4:
        sys.exit('usage: icon_png.py ICON.svg SIZE OUT.png')
    (left, top, width, height), background, lit = read_icon(sys.argv[1])
    size = int(sys.argv[2])
    rows = bytearray()
    for y in range(size):
        rows.append(0)  # no filter
        unit_y = int(top + (y + 0.5) * height / size)
        for x in range(size):
            unit_x = left + (x + 0.5) * width / size
            colour = lit.get((unit_y, int(unit_x)), background) if unit_x >= 0 else background
            rows += bytes(((colour >> 16) & 255, (colour >> 8) & 255, colour & 255))
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)) + \
        chunk(b'IDAT', zlib.compress(bytes(rows), 9)) + chunk(b'IEND', b'')
    with open(sys.argv[3], 'wb') as out:
        out.write(png)


if __name__ == '__main__':
    main()
