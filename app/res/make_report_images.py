#!/usr/bin/env python3
"""Draws the report dialogs' picture: the 16 x 16 information icon beside the
custom report builder's buttons (a blue disc with a white "i"). Drawn with
4 x 4 supersampling; run it again after changing the drawing:

    python3 app/res/make_report_images.py

Standard library only, so that remaking the image needs nothing installed.
"""

import os
import sys

# The generators take their file writers from the module beside them; bytecode
# would leave a cache folder among the images.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import image_files  # noqa: E402
from make_calllist_images import draw, ico_bytes  # noqa: E402

BLUE = (36, 96, 200)
BLUE_EDGE = (20, 60, 150)
WHITE = (255, 255, 255)


def icon_info(c):
    c.circle(8, 8, 7.5, BLUE_EDGE)
    c.circle(8, 8, 6.6, BLUE)
    # The dot and the stem of the "i", with a foot to either side.
    c.circle(8, 4.4, 1.2, WHITE)
    c.rect(7, 6.6, 9, 11.4, WHITE)
    c.rect(6, 6.6, 7, 7.6, WHITE)
    c.rect(6, 11.4, 10, 12.4, WHITE)


def main():
    image_files.save({"report_info.ico": ico_bytes([draw(icon_info, 16)])})


if __name__ == "__main__":
    main()
