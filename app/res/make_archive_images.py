#!/usr/bin/env python3
"""Draws the archive wizard's three 16 x 16 step icons: a step done (a green
disc with a white tick), the current step (a blue disc with a white arrow)
and a step still pending (a grey ring). Drawn with 4 x 4 supersampling; run it
again after changing the drawing:

    python3 app/res/make_archive_images.py

Standard library only, so that remaking the images needs nothing installed.
"""

import os
import sys

# The generators take their file writers from the module beside them; bytecode
# would leave a cache folder among the images.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import image_files  # noqa: E402
from make_calllist_images import draw, ico_bytes  # noqa: E402

GREEN = (40, 160, 60)
GREEN_EDGE = (20, 110, 40)
BLUE = (36, 96, 200)
BLUE_EDGE = (20, 60, 150)
GREY = (150, 150, 150)
WHITE = (255, 255, 255)


def icon_done(c):
    c.circle(8, 8, 7.5, GREEN_EDGE)
    c.circle(8, 8, 6.6, GREEN)
    c.polygon([(4, 8), (5.6, 6.6), (7.2, 8.4), (10.8, 4.4), (12.2, 5.8), (7.2, 11.4)], WHITE)


def icon_current(c):
    c.circle(8, 8, 7.5, BLUE_EDGE)
    c.circle(8, 8, 6.6, BLUE)
    c.polygon([(6, 4), (11.5, 8), (6, 12)], WHITE)


def icon_pending(c):
    c.ring(8, 8, 6.8, 1.4, GREY)


def main():
    image_files.save(
        {
            "archive_step_done.ico": ico_bytes([draw(icon_done, 16)]),
            "archive_step_current.ico": ico_bytes([draw(icon_current, 16)]),
            "archive_step_pending.ico": ico_bytes([draw(icon_pending, 16)]),
        }
    )


if __name__ == "__main__":
    main()
