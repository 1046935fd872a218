#!/usr/bin/env python3
"""Draws the report window's cursors (magnifier in and out, open and closed
hand) as 32 x 32 monochrome .cur files beside this script:

    python3 reports/res/make_reportwnd_cursors.py

'.' is transparent, 'K' black and 'W' white; '@' marks the hot spot (black).
The magnifiers are drawn from circles; the hands are kept as grids. Standard
library only.
"""

import os
import struct

SIZE = 32

OPEN_HAND = """
.......KK.......
...KK.KWWKKK....
..KWWKKWWKWWK...
..KWWKKWWKWWK.K.
...KWWKWWKWWKKWK
...KWWKWWKWWKWWK
.KK.KWWWWWWWKWWK
KWWKKWWWWWWWWWWK
KWWWKWWWWW@WWWK.
.KWWWWWWWWWWWWK.
..KWWWWWWWWWWWK.
..KWWWWWWWWWWK..
...KWWWWWWWWWK..
....KWWWWWWWK...
.....KWWWWWWK...
.....KWWWWWWK...
"""

CLOSED_HAND = """
................
................
................
................
....KK.KK.KK....
...KWWKWWKWWKK..
...KWWWWWWWWKWK.
....KWWWWWWWWWK.
...KKWWWW@WWWWK.
..KWWWWWWWWWWWK.
..KWWWWWWWWWWWK.
...KWWWWWWWWWK..
...KWWWWWWWWWK..
....KWWWWWWWK...
.....KWWWWWWK...
.....KWWWWWWK...
"""


def grid(text):
    rows = [r for r in text.strip("\n").split("\n")]
    canvas = [["."] * SIZE for _ in range(SIZE)]
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            canvas[y + 4][x + 4] = ch
    return canvas


def magnifier(sign):
    canvas = [["."] * SIZE for _ in range(SIZE)]
    cx, cy, radius = 11.5, 11.5, 8.5
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= radius - 1.5:
                canvas[y][x] = "W"
            elif d <= radius + 0.5:
                canvas[y][x] = "K"
    # The handle, three pixels wide, down to the lower right.
    for i in range(18, 29):
        for w in (-1, 0, 1):
            canvas[i][i + w] = "K"
    # The sign in the lens.
    for x in range(8, 16):
        canvas[11][x] = canvas[12][x] = "K"
    if sign == "+":
        for y in range(8, 16):
            canvas[y][11] = canvas[y][12] = "K"
    canvas[12][12] = "@"
    return canvas


def cursor_bytes(canvas):
    hot = (0, 0)
    for y in range(SIZE):
        for x in range(SIZE):
            if canvas[y][x] == "@":
                hot = (x, y)
                canvas[y][x] = "K"
    xor_rows, and_rows = [], []
    for y in reversed(range(SIZE)):  # bottom-up
        xor_bits = and_bits = 0
        for x in range(SIZE):
            ch = canvas[y][x]
            xor_bits = (xor_bits << 1) | (1 if ch == "W" else 0)
            and_bits = (and_bits << 1) | (1 if ch == "." else 0)
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, hot[0], hot[1], len(image), 6 + 16)
    return directory + entry + image


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    cursors = {
        "report_zoom_out.cur": magnifier("-"),
        "report_zoom_in.cur": magnifier("+"),
        "report_hand_open.cur": grid(OPEN_HAND),
        "report_hand_closed.cur": grid(CLOSED_HAND),
    }
    for name, canvas in cursors.items():
        with open(os.path.join(here, name), "wb") as out:
            out.write(cursor_bytes(canvas))


if __name__ == "__main__":
    main()
