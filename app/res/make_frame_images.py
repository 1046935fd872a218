#!/usr/bin/env python3
"""Draws the main frame's icons: the program's icon, the list windows' icon
and the 16 by 16 pictures of the menu commands.

The pictures are character grids, as in make_images.py, whose palette and
icon writer this script shares; small badges (plus, minus, star, ...) are laid
over a few base pictures so that related commands look related. The .ico
files beside this script are its output. Run it again after editing a grid:

    python3 app/res/make_frame_images.py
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
from make_images import FLOPPY, PLUS  # noqa: E402

# Colours the frame's pictures need beyond the shared palette.
make_images.PALETTE.update(
    {
        "g": (0, 130, 60),  # the deep green of "go"
        "G": (120, 210, 110),
        "v": (90, 40, 140),  # the violet of the reports
        "V": (170, 130, 220),
        "t": (0, 110, 120),  # the teal of the program's icon
        "T": (60, 190, 200),
        "a": (200, 235, 240),
    }
)


# ---------------------------------------------------------------------------
# Base pictures, 16 by 16, with the disk of make_images.py.

PAGE = [
    "..kkkkkkkkk.....",
    "..kWWWWWWWkk....",
    "..kWWWWWWWkLk...",
    "..kWWWWWWWkkkk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kkkkkkkkkkkk..",
    "................",
]

LIST_PAGE = [
    "..kkkkkkkkk.....",
    "..kWWWWWWWkk....",
    "..kWBBWddWkLk...",
    "..kWWWWWWWkkkk..",
    "..kWBBWdddddWk..",
    "..kWWWWWWWWWWk..",
    "..kWBBWddddWWk..",
    "..kWWWWWWWWWWk..",
    "..kWBBWdddddWk..",
    "..kWWWWWWWWWWk..",
    "..kWBBWdddWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kkkkkkkkkkkk..",
    "................",
]

WINDOW = [
    "................",
    "bbbbbbbbbbbbbbbb",
    "bBBBBBBBBBBBWBWb",
    "bbbbbbbbbbbbbbbb",
    "bWWWWWWWWWWWWWWb",
    "bWWWWWWWWWWWWWWb",
    "bWWWWWWWWWWWWWWb",
    "bWWWWWWWWWWWWWWb",
    "bWWWWWWWWWWWWWWb",
    "bWWWWWWWWWWWWWWb",
    "bWWWWWWWWWWWWWWb",
    "bWWWWWWWWWWWWWWb",
    "bWWWWWWWWWWWWWWb",
    "bWWWWWWWWWWWWWWb",
    "bbbbbbbbbbbbbbbb",
    "................",
]

CLOCK = [
    "................",
    ".....kkkkkk.....",
    "...kkWWWWWWkk...",
    "..kWWWWkWWWWWk..",
    "..kWWWWkWWWWWk..",
    ".kWWWWWkWWWWWWk.",
    ".kWWWWWkWWWWWWk.",
    ".kWWWWWkkkkkWWk.",
    ".kWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWk.",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "...kkWWWWWWkk...",
    ".....kkkkkk.....",
    "................",
    "................",
]

# ---------------------------------------------------------------------------
# Badges, laid over the base pictures, with the plus of make_images.py.

MINUS = [
    "rrrrrrr",
    "rRRRRRr",
    "rrrrrrr",
]

STAR = [
    "...y...",
    "..yYy..",
    "yyYYYyy",
    ".yYYYy.",
    ".yYyYy.",
    "yy...yy",
]

LENS = [
    "..kkk...",
    ".kcecck.",
    "kceeccck",
    "kcecccck",
    "kcccccck",
    ".kcccck.",
    "..kkkkhh",
    "......hh",
]

PENCIL = [
    "......kk",
    ".....kOk",
    "....kOOk",
    "...kOOk.",
    "..kOOk..",
    ".kppk...",
    "kkkk....",
]

PLAY_ARROW = [
    "gg....",
    "gGg...",
    "gGGg..",
    "gGGGg.",
    "gGGg..",
    "gGg...",
    "gg....",
]

BACK_ARROW = [
    "..B....",
    ".BB....",
    "BBBBBBb",
    ".BB...b",
    "..B...b",
    "......b",
    ".bbbbbb",
]

# ---------------------------------------------------------------------------
# The menu commands.

NEW = overlay(PAGE, STAR, 9, 0)
CREATE = overlay(LIST_PAGE, LENS, 8, 8)
APPEND = overlay(LIST_PAGE, PLUS, 9, 9)
REMOVE = overlay(LIST_PAGE, MINUS, 9, 12)
SAVE = FLOPPY
SAVE_AS = overlay(FLOPPY, PENCIL, 8, 8)
PLAY_HISTORY = overlay(CLOCK, BACK_ARROW, 0, 9)
RUN_SCHEDULED = overlay(CLOCK, PLAY_ARROW, 10, 9)

OPEN = [
    "................",
    "................",
    ".hhhh...........",
    "hpppph..........",
    "hppppphhhhhhh...",
    "hpppppppppppph..",
    "hppphhhhhhhhhhhh",
    "hpphlllllllllllh",
    "hpphllllllllllh.",
    "hphlllllllllllh.",
    "hphllllllllllh..",
    "hhllllllllllll..",
    "hhlllllllllllh..",
    "hhhhhhhhhhhhh...",
    "................",
    "................",
]

COPY = [
    "kkkkkkkk........",
    "kWWWWWWk........",
    "kWddddWk........",
    "kWWWWWWk........",
    "kWdddkkkkkkkk...",
    "kWWWWkWWWWWWk...",
    "kWddWkWddddWk...",
    "kWWWWkWWWWWWk...",
    "kWdddkWdddWWk...",
    "kkkkkkWWWWWWk...",
    ".....kWddddWk...",
    ".....kWWWWWWk...",
    ".....kWdddWWk...",
    ".....kkkkkkkk...",
    "................",
    "................",
]

PASTE = [
    ".....kkkk.......",
    ".hhhhkmmkhhhh...",
    "hupppkkkkpppuh..",
    "huppppppppppuh..",
    "hupppkkkkkkkkkk.",
    "hupppkWWWWWWWWk.",
    "hupppkWddddddWk.",
    "hupppkWWWWWWWWk.",
    "hupppkWdddddWWk.",
    "hupppkWWWWWWWWk.",
    "hupppkWddddddWk.",
    "hupppkWWWWWWWWk.",
    "huuuukWdddddWWk.",
    ".hhhhkWWWWWWWWk.",
    ".....kkkkkkkkkk.",
    "................",
]

TRIM = [
    "................",
    ".kk.......kk....",
    ".kmk.....kmk....",
    "..kmk...kmk.....",
    "...kmk.kmk......",
    "....kmkmk.......",
    ".....kmk........",
    "....kmkmk.......",
    "...RRk.kRR......",
    "..R..R.R..R.....",
    "..R..R.R..R.....",
    "...RR...RR......",
    "..........dddddd",
    "..........dWdWdW",
    "..........dddddd",
    "................",
]

ACCESS_PANEL = [
    "................",
    "bbbbbbbbbbbbbbbb",
    "bBBBBBBBBBBBWBWb",
    "bbbbbbbbbbbbbbbb",
    "bOOOOObWWWWWWWWb",
    "bppppbbWWWWWWWWb",
    "bpOpppbWWWWWWWWb",
    "bppppbbWWWWWWWWb",
    "bpOpppbWWWWWWWWb",
    "bppppbbWWWWWWWWb",
    "bpOpppbWWWWWWWWb",
    "bppppbbWWWWWWWWb",
    "bpppppbWWWWWWWWb",
    "bpppppbWWWWWWWWb",
    "bbbbbbbbbbbbbbbb",
    "................",
]

PLAYER_PANEL = [
    "................",
    "bbbbbbbbbbbbbbbb",
    "bBBBBBBBBBBBWBWb",
    "bbbbbbbbbbbbbbbb",
    "bWWWWWWWWWWWWWWb",
    "bWWWWWWWWWWWWWWb",
    "bWWWWWWWWWWWWWWb",
    "bbbbbbbbbbbbbbbb",
    "beeeeeeeeeeeeeeb",
    "beeeBeeeeBeeeeeb",
    "beeBBBeBeBBeBeeb",
    "beBBBBBBBBBBBBeb",
    "beeBBBeBeBBeBeeb",
    "beeeBeeeeBeeeeeb",
    "bbbbbbbbbbbbbbbb",
    "................",
]

CASCADE = [
    "bbbbbbbbbb......",
    "bBBBBBBBBb......",
    "bbbbbbbbbb......",
    "bWWbbbbbbbbbb...",
    "bWWbBBBBBBBBb...",
    "bWWbbbbbbbbbb...",
    "bWWbWWbbbbbbbbbb",
    "bbbbWWbBBBBBBBBb",
    "....bWbbbbbbbbbb",
    "....bbbWWWWWWWWb",
    ".......bWWWWWWWb",
    ".......bWWWWWWWb",
    ".......bWWWWWWWb",
    ".......bWWWWWWWb",
    ".......bbbbbbbbb",
    "................",
]

TILE = [
    "................",
    "bbbbbbbbbbbbbbbb",
    "bBBBBBBBBBBBBBBb",
    "bbbbbbbbbbbbbbbb",
    "bWWWWWWWWWWWWWWb",
    "bWWWWWWWWWWWWWWb",
    "bWWWWWWWWWWWWWWb",
    "bbbbbbbbbbbbbbbb",
    "................",
    "bbbbbbbbbbbbbbbb",
    "bBBBBBBBBBBBBBBb",
    "bbbbbbbbbbbbbbbb",
    "bWWWWWWWWWWWWWWb",
    "bWWWWWWWWWWWWWWb",
    "bWWWWWWWWWWWWWWb",
    "bbbbbbbbbbbbbbbb",
]

ABOUT = [
    "................",
    ".....bbbbbb.....",
    "...bbBBBBBBbb...",
    "..bBBBBWWBBBBb..",
    "..bBBBBWWBBBBb..",
    ".bBBBBBBBBBBBBb.",
    ".bBBBBWWWBBBBBb.",
    ".bBBBBBWWBBBBBb.",
    ".bBBBBBWWBBBBBb.",
    ".bBBBBBWWBBBBBb.",
    "..bBBBBWWBBBBb..",
    "..bBBBWWWWBBBb..",
    "...bbBBBBBBbb...",
    ".....bbbbbb.....",
    "................",
    "................",
]

CUSTOM_REPORT = [
    "..kkkkkkkkkkkk..",
    "..kvvvvvvvvvvk..",
    "..kvVVVVVVVVvk..",
    "..kvvvvvvvvvvk..",
    "..kWWWWWWWWWWk..",
    "..kWddddddddWk..",
    "..kWWWWWWWWWWk..",
    "..kWdddddddWWk..",
    "..kWWWWWWWWWWk..",
    "..kWddWWWWWWWk..",
    "..kWddWWVVWWWk..",
    "..kWddWWVVWVVk..",
    "..kWddWWVVWVVk..",
    "..kWWWWWWWWWWk..",
    "..kkkkkkkkkkkk..",
    "................",
]

STATISTICS = [
    "................",
    "k...............",
    "k..........vv...",
    "k..........VV...",
    "k..........VV...",
    "k......BB..VV...",
    "k......cc..VV...",
    "k......cc..VV...",
    "k..NN..cc..VV...",
    "k..GG..cc..VV...",
    "k..GG..cc..VV...",
    "k..GG..cc..VV...",
    "k..GG..cc..VV...",
    "kkkkkkkkkkkkkkk.",
    "................",
    "................",
]

CHARTS = [
    "................",
    ".....kkkkkk.....",
    "...kkRRkYYYkk...",
    "..kRRRRkYYYYYk..",
    "..kRRRRkYYYYYk..",
    ".kRRRRRkYYYYYYk.",
    ".kRRRRRkYYYYYYk.",
    ".kRRRRRkkkkkkkk.",
    ".kRRRRkBBBBBBBk.",
    ".kRRRkBBBBBBBBk.",
    "..kRkBBBBBBBBk..",
    "..kkBBBBBBBBBk..",
    "...kkBBBBBBkk...",
    ".....kkkkkk.....",
    "................",
    "................",
]

SCORES = [
    "................",
    ".......y........",
    "......yYy.......",
    "......yYy.......",
    ".....yYYYy......",
    "yyyyyYYYYYyyyyy.",
    ".yYYYYYYYYYYYy..",
    "..yYYYYYYYYYy...",
    "...yYYYYYYYy....",
    "...yYYYYYYYy....",
    "..yYYYyyyYYYy...",
    "..yYYy...yYYy...",
    ".yYy.......yYy..",
    ".yy.........yy..",
    "................",
    "................",
]

LONGEST_CALLS = [
    "................",
    "..kkk...........",
    ".kKKKk..........",
    ".kKKk...........",
    ".kKKk...........",
    "..kKKk..........",
    "...kKKk..kk.....",
    "....kKKkkKKk....",
    ".....kKKKKKk....",
    "......kkkkk.....",
    "................",
    "gggggggggggggggg",
    "gGGGGGGGGGGGGGGg",
    "gggggggggggggggg",
    "................",
    "................",
]

AGENT_SUMMARY = [
    "...hhhh.........",
    "..hhhhhh........",
    "..hssssh........",
    "..hsKsKs........",
    "..ssssss........",
    "...ssss..kkkkkkk",
    "..BBBBBB.kWWWWWk",
    ".BBBBBBBBkWddddk",
    ".BBBBBBBBkWWWWWk",
    ".BBBBBBBBkWdddWk",
    ".BBBBBBBBkWWWWWk",
    ".BBBBBBBBkWddddk",
    ".BBBBBBBBkWWWWWk",
    ".........kkkkkkk",
    "................",
    "................",
]

# ---------------------------------------------------------------------------
# The program's icon and the list windows' icon, 32 and 16 pixels: a call's
# waveform in the program's teal; the list windows show lines beside it.

APP_32 = [
    "................................",
    "................................",
    "....tttttttttttttttttttttttt....",
    "...tTTTTTTTTTTTTTTTTTTTTTTTTt...",
    "..tTTaaaaaaaaaaaaaaaaaaaaaaTTt..",
    "..tTaaaaaaaaaaaaaaaaaaaaaaaaTt..",
    "..tTaaaaaaaaaaaaaaaaaaaaaaaaTt..",
    "..tTaaaaaaaaaaaaaaaaaaaaaaaaTt..",
    "..tTaaaaaaaaaaaaataaaaaaaaaaTt..",
    "..tTaaaaaaaataaaataaaaaaaaaaTt..",
    "..tTaaaaaaaataaaattaaaaaaaaaTt..",
    "..tTaaaaaataattaattaataaaaaaTt..",
    "..tTaaaaaattattaattaattaaaaaTt..",
    "..tTaataattattttattattttaaaaTt..",
    "..tTtttttttttttttttttttttttTTt..",
    "..tTaataattattttattattttaaaaTt..",
    "..tTaaaaaattattaattaattaaaaaTt..",
    "..tTaaaaaataattaattaataaaaaaTt..",
    "..tTaaaaaaaataaaattaaaaaaaaaTt..",
    "..tTaaaaaaaataaaataaaaaaaaaaTt..",
    "..tTaaaaaaaaaaaaataaaaaaaaaaTt..",
    "..tTaaaaaaaaaaaaaaaaaaaaaaaaTt..",
    "..tTaaaaaaaaaaaaaaaaaaaaaaaaTt..",
    "..tTTaaaaaaaaaaaaaaaaaaaaaaTTt..",
    "...tTTTTTTTTTTTTTTTTTTTTTTTTt...",
    "....tttttttttttttttttttttttt....",
    "........ttt.........ttt.........",
    ".......tTTt.........tTTt........",
    "......tTTt...........tTTt.......",
    ".....tTTTTTTTTTTTTTTTTTTTTt.....",
    ".....tttttttttttttttttttttt.....",
    "................................",
]

APP_16 = [
    "................",
    ".tttttttttttttt.",
    "tTaaaaaaaaaaaaTt",
    "tTaaaaaaataaaaTt",
    "tTaaaataataaaaTt",
    "tTaatattattaaaTt",
    "tTtttttttttttTTt",
    "tTaatattattaaaTt",
    "tTaaaataataaaaTt",
    "tTaaaaaaataaaaTt",
    "tTaaaaaaaaaaaaTt",
    ".tttttttttttttt.",
    "...tt......tt...",
    "..tTTTTTTTTTTt..",
    "..tttttttttttt..",
    "................",
]

LIST_32 = [
    "......kkkkkkkkkkkkkkkkkk........",
    "......kWWWWWWWWWWWWWWWWkk.......",
    "......kWWWWWWWWWWWWWWWWkLk......",
    "......kWWWWWWWWWWWWWWWWkLLk.....",
    "......kWWtttWWddddddddWkkkkk....",
    "......kWWtttWWWWWWWWWWWWWWWk....",
    "......kWWWWWWWWWWWWWWWWWWWWk....",
    "......kWWtttWWdddddddddddWWk....",
    "......kWWtttWWWWWWWWWWWWWWWk....",
    "......kWWWWWWWWWWWWWWWWWWWWk....",
    "......kWWtttWWddddddddddWWWk....",
    "......kWWtttWWWWWWWWWWWWWWWk....",
    "......kWWWWWWWWWWWWWWWWWWWWk....",
    "......kWWtttWWdddddddddWWWWk....",
    "......kWWtttWWWWWWWWWWWWWWWk....",
    "......kWWWWWWWWWWWWWWWWWWWWk....",
    "......kWWtttWWdddddddddddWWk....",
    "......kWWtttWWWWWWWWWWWWWWWk....",
    "......kWWWWWWWWWWWWWWWWWWWWk....",
    "......kWWWWWWWWWWWWWWWWWWWWk....",
    "......kWWWWWWWWWWWtWWWWWWWWk....",
    "......kWWWWWWWtWWWtWWWWWWWWk....",
    "......kWWWWtWWtWWWttWtWWWWWk....",
    "......kWWtWttWttWWttWttWWWWk....",
    "......kttttttttttttttttttttk....",
    "......kWWtWttWttWWttWttWWWWk....",
    "......kWWWWtWWtWWWttWtWWWWWk....",
    "......kWWWWWWWtWWWtWWWWWWWWk....",
    "......kWWWWWWWWWWWtWWWWWWWWk....",
    "......kWWWWWWWWWWWWWWWWWWWWk....",
    "......kkkkkkkkkkkkkkkkkkkkkk....",
    "................................",
]

LIST_16 = [
    "..kkkkkkkkk.....",
    "..kWWWWWWWkk....",
    "..kWttWddWkLk...",
    "..kWWWWWWWkkkk..",
    "..kWttWdddddWk..",
    "..kWWWWWWWWWWk..",
    "..kWttWddddWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWtWWWWk..",
    "..kWWtWWtWtWWk..",
    "..kWtttttttttk..",
    "..kWWtWWtWtWWk..",
    "..kWWWWWtWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kkkkkkkkkkkk..",
    "................",
]

MENU_ICONS = {
    "frame_new.ico": NEW,
    "frame_create.ico": CREATE,
    "frame_open.ico": OPEN,
    "frame_save.ico": SAVE,
    "frame_save_as.ico": SAVE_AS,
    "frame_copy.ico": COPY,
    "frame_paste.ico": PASTE,
    "frame_remove.ico": REMOVE,
    "frame_trim.ico": TRIM,
    "frame_access_panel.ico": ACCESS_PANEL,
    "frame_player_panel.ico": PLAYER_PANEL,
    "frame_run_scheduled.ico": RUN_SCHEDULED,
    "frame_play_history.ico": PLAY_HISTORY,
    "frame_append.ico": APPEND,
    "frame_cascade.ico": CASCADE,
    "frame_tile.ico": TILE,
    "frame_about.ico": ABOUT,
    "frame_custom_report.ico": CUSTOM_REPORT,
    "frame_statistics.ico": STATISTICS,
    "frame_charts.ico": CHARTS,
    "frame_scores.ico": SCORES,
    "frame_longest_calls.ico": LONGEST_CALLS,
    "frame_agent_summary.ico": AGENT_SUMMARY,
}


# The program's icon at 48 and 256 pixels, for large views and high DPI: the
# picture of APP_32 drawn from shapes in its 32-unit grid, each pixel's colour
# averaged over SUBSAMPLES x SUBSAMPLES points so that edges are smooth.
SUBSAMPLES = 4
# Half heights of the waveform's bars, two units apart from x = 6.
APP_BARS = [1, 2, 4, 3, 6, 8, 5, 7, 4, 3, 1]


def inside_rounded(x, y, left, top, right, bottom, radius):
    if not (left <= x < right and top <= y < bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def app_colour_at(x, y):
    """The colour of the large program icon at a point of the 32-unit grid,
    or None where it is transparent."""
    palette = make_images.PALETTE
    for index, half in enumerate(APP_BARS):
        bar = 6 + 2 * index
        if bar <= x < bar + 1.2 and 14.5 - half <= y < 15.5 + half:
            return palette["t"]
    if 4 <= x < 28 and 14.4 <= y < 15.6:
        return palette["t"]
    if inside_rounded(x, y, 4, 4, 28, 24, 1):
        return palette["a"]
    if inside_rounded(x, y, 3, 3, 29, 25, 2):
        return palette["T"]
    if inside_rounded(x, y, 2, 2, 30, 26, 3):
        return palette["t"]
    if inside_rounded(x, y, 6, 28.5, 26, 30.5, 0.8):
        return palette["T"]
    if inside_rounded(x, y, 5, 28, 27, 31, 1.2):
        return palette["t"]
    for left in (9, 20):
        if left <= x < left + 3 and 25 <= y < 28.5:
            return palette["t"]
    return None


def app_picture(size):
    """Rows of (r, g, b, a) for the program icon at size pixels."""
    step = 32.0 / size / SUBSAMPLES
    rows = []
    for py in range(size):
        line = []
        for px in range(size):
            r = g = b = covered = 0
            for sy in range(SUBSAMPLES):
                for sx in range(SUBSAMPLES):
                    c = app_colour_at((px * SUBSAMPLES + sx + 0.5) * step, (py * SUBSAMPLES + sy + 0.5) * step)
                    if c is not None:
                        r, g, b, covered = r + c[0], g + c[1], b + c[2], covered + 1
            if covered == 0:
                line.append((0, 0, 0, 0))
            else:
                alpha = round(255 * covered / SUBSAMPLES**2)
                line.append((round(r / covered), round(g / covered), round(b / covered), alpha))
        rows.append(line)
    return rows


def main():
    outputs = {name: make_images.ico_bytes([rows]) for name, rows in MENU_ICONS.items()}
    outputs["frame_app.ico"] = image_files.ico_bytes(
        [
            make_images.icon_image(APP_16),
            make_images.icon_image(APP_32),
            image_files.rgba_icon_image(app_picture(48)),
            image_files.png_icon_image(app_picture(256)),
        ]
    )
    outputs["frame_list.ico"] = make_images.ico_bytes([LIST_16, LIST_32])
    image_files.save(outputs)


if __name__ == "__main__":
    main()
