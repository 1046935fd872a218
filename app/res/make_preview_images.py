#!/usr/bin/env python3
"""Draws the 16 by 16 icons of the report preview's toolbar.

The pictures are character grids, as in make_images.py, whose palette and
icon writer this script shares. The .ico files beside this script are its
output. Run it again after editing a grid:

    python3 app/res/make_preview_images.py
"""

import os
import sys

# The generators take their file writers from the module beside them; bytecode
# would leave a cache folder among the images.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import image_files  # noqa: E402
import make_images  # noqa: E402
from image_files import overlay  # noqa: E402
from make_images import FLOPPY  # noqa: E402

# Colours the preview's pictures need beyond the shared palette.
make_images.PALETTE.update(
    {
        "g": (0, 130, 60),  # the green of "go"
        "G": (120, 210, 110),
        "v": (90, 40, 140),  # the violet of the reports
        "V": (170, 130, 220),
        "f": (255, 225, 190),  # the hand's skin
        "F": (200, 140, 90),
    }
)


BINOCULARS = [
    "................",
    "..kkk....kkk....",
    ".kdmdk..kdmdk...",
    ".kdmdk..kdmdk...",
    ".kdmdkkkkdmdk...",
    "kkkkkkdmkkkkkk..",
    "kdmmmdkkkdmmmdk.",
    "kdmmmdkmkdmmmdk.",
    "kdmmmdkkkdmmmdk.",
    "kkcckkk.kkcckkk.",
    "kceeck..kceeck..",
    "kcecck..kcecck..",
    "kcccck..kcccck..",
    ".kcck....kcck...",
    "..kk......kk....",
    "................",
]

HAND = [
    "......kk........",
    "...kk.kfk.kk....",
    "..kffkkfkkffk...",
    "..kffkkfkkffk...",
    "..kffkkfkkffkkk.",
    "..kffkkfkkffkfk.",
    "..kfffffffffkfk.",
    "kk.kffffffffffk.",
    "kfkkffffffffffk.",
    "kffkfffffffffk..",
    ".kfffffffffffk..",
    "..kffffffffffk..",
    "...kfffffffk....",
    "....kffffffk....",
    "....kkkkkkkk....",
    "................",
]

MAGNIFIER = [
    "................",
    "....kkkkk.......",
    "..kkceeeckk.....",
    "..kceeecccck....",
    ".kceeecccccck...",
    ".kceecccccccck..",
    ".kcecccccccccck.",
    ".kccccccccccck..",
    ".kccccccccccck..",
    "..kcccccccccck..",
    "..kkcccccccckk..",
    "....kkkkkkkkhh..",
    "...........hhhh.",
    "............hhhh",
    ".............hhh",
    "................",
]

PLUS_SIGN = [
    "..b..",
    "..b..",
    "bbbbb",
    "..b..",
    "..b..",
]

MINUS_SIGN = [
    "bbbbb",
]

PAGE_SMALL = [
    "kkkkkkk.",
    "kWWWWWkk",
    "kWddWWWk",
    "kWWWWWWk",
    "kWdddWWk",
    "kWWWWWWk",
    "kWdddWWk",
    "kWWWWWWk",
    "kWWWWWWk",
    "kkkkkkkk",
]

SMALL_LENS = [
    "..kkk...",
    ".kceck..",
    "kceccck.",
    "kccccck.",
    "kccccck.",
    ".kccck..",
    "..kkkhh.",
    "......hh",
]

PRINTER = [
    "................",
    "....kkkkkkkk....",
    "....kWWWWWWk....",
    "....kWddddWk....",
    "....kWWWWWWk....",
    "..kkkkkkkkkkkk..",
    ".kLLLLLLLLLLLLk.",
    ".kLLLLLLLLLNNLk.",
    ".kmmmmmmmmmmmmk.",
    ".kmmmmmmmmmmmmk.",
    ".kmmkkkkkkkkmmk.",
    ".kkkkWWWWWWkkkk.",
    "....kWddddWk....",
    "....kWWWWWWk....",
    "....kkkkkkkk....",
    "................",
]

BOLT = [
    "..yy.",
    ".yYy.",
    "yYy..",
    "yYYYy",
    "..yYy",
    ".yYy.",
    ".yy..",
]

ARROW_LEFT = [
    "................",
    "................",
    "................",
    "..........bb....",
    "........bbBb....",
    "......bbBBBb....",
    "....bbBBBBBb....",
    "...bBBBBBBBb....",
    "....bbBBBBBb....",
    "......bbBBBb....",
    "........bbBb....",
    "..........bb....",
    "................",
    "................",
    "................",
    "................",
]


def mirrored(picture):
    return [line[::-1] for line in picture]


def with_bar(picture, column):
    rows = [list(line) for line in picture]
    for y in range(3, 12):
        rows[y][column] = "b"
        rows[y][column + 1] = "b"
    return ["".join(line) for line in rows]


FIRST_PAGE = with_bar(overlay(["." * 16] * 16, [line[2:] for line in ARROW_LEFT], 3, 0), 2)
PREV_PAGE = overlay(["." * 16] * 16, [line[1:] for line in ARROW_LEFT], 1, 0)
NEXT_PAGE = mirrored(PREV_PAGE)
LAST_PAGE = mirrored(FIRST_PAGE)

PAGES = [
    "................",
    "kkkkkk....kkkkkk",
    "kWWWWk....kWWWWk",
    "kWddWk....kWddWk",
    "kWWWWk....kWWWWk",
    "kWddWk....kWddWk",
    "kkkkkk....kkkkkk",
    "................",
    "................",
    "kkkkkk....kkkkkk",
    "kWWWWk....kWWWWk",
    "kWddWk....kWddWk",
    "kWWWWk....kWWWWk",
    "kWddWk....kWddWk",
    "kkkkkk....kkkkkk",
    "................",
]

COLOURS = [
    "................",
    ".....kkkkkk.....",
    "...kkuuuuuukk...",
    "..kuuRRuuuBBuk..",
    ".kuuuRRuuuBBuuk.",
    ".kuuuuuuuuuuuuk.",
    "kuNNuuuuuuuuYYuk",
    "kuNNuuuuuuuuYYuk",
    "kuuuuuuukkuuuuuk",
    "kuuOOuuk..kuuuk.",
    ".kuOOuuk..kuuk..",
    ".kuuuuuukkuuuk..",
    "..kuuvvuuuuuk...",
    "...kkvvuuukk....",
    ".....kkkkk......",
    "................",
]

ENVELOPE = [
    "................",
    "................",
    "................",
    "kkkkkkkkkkkkkkkk",
    "kkWWWWWWWWWWWWkk",
    "kWkWWWWWWWWWWkWk",
    "kWWkWWWWWWWWkWWk",
    "kWWWkWWWWWWkWWWk",
    "kWWWWkkWWkkWWWWk",
    "kWWWkWWkkWWkWWWk",
    "kWWkWWWWWWWWkWWk",
    "kWkWWWWWWWWWWkWk",
    "kkWWWWWWWWWWWWkk",
    "kkkkkkkkkkkkkkkk",
    "................",
    "................",
]

CLOSE = [
    "................",
    "................",
    "..rr.......rr...",
    ".rRRr.....rRRr..",
    "..rRRr...rRRr...",
    "...rRRr.rRRr....",
    "....rRRrRRr.....",
    ".....rRRRr......",
    "....rRRrRRr.....",
    "...rRRr.rRRr....",
    "..rRRr...rRRr...",
    ".rRRr.....rRRr..",
    "..rr.......rr...",
    "................",
    "................",
    "................",
]

# By resource id, in the toolbar's order.
PREVIEW_ICONS = {
    "preview_find.ico": BINOCULARS,
    "preview_hand.ico": HAND,
    "preview_zoom_tool.ico": MAGNIFIER,
    "preview_zoom_in.ico": overlay(MAGNIFIER, PLUS_SIGN, 4, 4),
    "preview_zoom_out.ico": overlay(MAGNIFIER, MINUS_SIGN, 4, 6),
    "preview_zoom.ico": overlay(overlay(["." * 16] * 16, PAGE_SMALL, 1, 1), SMALL_LENS, 7, 7),
    "preview_print.ico": PRINTER,
    "preview_print_direct.ico": overlay(PRINTER, BOLT, 11, 0),
    "preview_first_page.ico": FIRST_PAGE,
    "preview_prev_page.ico": PREV_PAGE,
    "preview_next_page.ico": NEXT_PAGE,
    "preview_last_page.ico": LAST_PAGE,
    "preview_pages.ico": PAGES,
    "preview_colour.ico": COLOURS,
    "preview_save.ico": FLOPPY,
    "preview_mail.ico": ENVELOPE,
    "preview_close.ico": CLOSE,
}


def main():
    for name, rows in PREVIEW_ICONS.items():
        if len(rows) != 16 or any(len(line) != 16 for line in rows):
            raise ValueError("%s is not 16 by 16" % name)
    image_files.save({name: make_images.ico_bytes([rows]) for name, rows in PREVIEW_ICONS.items()})


if __name__ == "__main__":
    main()
