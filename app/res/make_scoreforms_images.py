#!/usr/bin/env python3
"""Draws the two toolbar bitmaps of the score forms manager: the forms bar
(export, import, new form, score location, delete) and the question bar
(add predefined question, new question, edit question, delete question).

The pictures are character grids in the palette of make_images.py, whose
writer this script borrows; the .bmp files beside it are its output and are
what the resource compiler reads. Run it again after editing a grid:

    python3 app/res/make_scoreforms_images.py
"""

import os
import sys

# The generators take their file writers from the module beside them; bytecode
# would leave a cache folder among the images.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import image_files  # noqa: E402
from image_files import overlay  # noqa: E402
from make_images import PLUS, RED_X, TOOLBAR_GREY, bmp_bytes, strip  # noqa: E402

# A score form: a sheet with ruled answer lines.
FORM = [
    "..kkkkkkkkkk....",
    "..kWWWWWWWWkk...",
    "..kWbbWddddWkk..",
    "..kWbbWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWbbWddddddk..",
    "..kWbbWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWbbWddddddk..",
    "..kWbbWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kkkkkkkkkkkk..",
    "................",
    "................",
]


ARROW_OUT = [
    "....n....",
    "....Nn...",
    "NNNNNNn..",
    "NNNNNNNn.",
    "NNNNNNn..",
    "....Nn...",
    "....n....",
]
ARROW_IN = [line[::-1] for line in ARROW_OUT]
STAR = [
    "...Y...",
    "Y..Y..Y",
    ".Y.Y.Y.",
    "..YYY..",
    "YYYYYYY",
    "..YYY..",
    ".Y.Y.Y.",
]
PENCIL = [
    "........kk",
    ".......kqqk",
    "......kOOk.",
    ".....kOOk..",
    "....kOOk...",
    "...kOOk....",
    "..kOOk.....",
    ".kppk......",
    ".kkk.......",
    "k..........",
]

EXPORT_FORMS = overlay(FORM, ARROW_OUT, 7, 8)
IMPORT_FORMS = overlay(FORM, ARROW_IN, 0, 8)
NEW_FORM = overlay(FORM, STAR, 9, 0)

# Where the scores go: a drawer of a filing cabinet with a folder tab.
SCORE_LOCATION = [
    "................",
    "..oooo..........",
    ".oppppo.........",
    ".oppppoooooooo..",
    ".opppppppppppo..",
    ".oWWWWWWWWWWWWo.",
    ".oWddddddddddWo.",
    ".oWdLLLLLLLLdWo.",
    ".oWddddkkddddWo.",
    ".oWWWWWWWWWWWWo.",
    ".oWddddddddddWo.",
    ".oWdLLLLLLLLdWo.",
    ".oWddddkkddddWo.",
    ".oooooooooooooo.",
    "................",
]

# A question on a sheet: the question bar's pictures.
QUESTION = [
    "..kkkkkkkkkk....",
    "..kWWWWWWWWkk...",
    "..kWWWBBBWWWkk..",
    "..kWWBWWWBWWWk..",
    "..kWWWWWWBWWWk..",
    "..kWWWWWBWWWWk..",
    "..kWWWWBWWWWWk..",
    "..kWWWWBWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWBWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kWWWWWWWWWWk..",
    "..kkkkkkkkkkkk..",
    "................",
    "................",
]
PREDEFINED_QUESTION = overlay(
    overlay(QUESTION, ["bbbbbbb", "beeeeeb", "bbbbbbb"], 0, 11), PLUS, 9, 8
)
NEW_QUESTION = overlay(QUESTION, STAR, 9, 0)
EDIT_QUESTION = overlay(QUESTION, PENCIL, 5, 5)
DELETE_QUESTION = overlay(QUESTION, [line[3:12] for line in RED_X[5:14]], 7, 6)


def main():
    outputs = {
        "forms_toolbar.bmp": bmp_bytes(
            strip([EXPORT_FORMS, IMPORT_FORMS, NEW_FORM, SCORE_LOCATION, RED_X], 16, 15),
            TOOLBAR_GREY,
        ),
        "form_questions_toolbar.bmp": bmp_bytes(
            strip([PREDEFINED_QUESTION, NEW_QUESTION, EDIT_QUESTION, DELETE_QUESTION], 16, 15),
            TOOLBAR_GREY,
        ),
    }
    image_files.save(outputs)


if __name__ == "__main__":
    main()
