"""The file formats that the image generators beside this module write, and the
one way they lay a badge over a picture.

Pixels come as rows, top row first: (r, g, b) for bitmaps, (r, g, b, a) for
icons with alpha, (r, g, b) or None (clear) for icons without. The generators
import this module from their own folder and write their files there (save).

Standard library only, so that remaking the images needs nothing installed.
"""

import os
import struct
import zlib

# A side of an icon as its directory entry keeps it: one byte, 0 standing for 256.
LARGEST_ICON = 256


def overlay(base, badge, left, top):
    """The character grid base with the badge's non-background pixels over it."""
    rows = [list(line) for line in base]
    for y, line in enumerate(badge):
        for x, ch in enumerate(line):
            if ch != ".":
                rows[top + y][left + x] = ch
    return ["".join(line) for line in rows]


def width_of(pixels):
    width = len(pixels[0])
    if any(len(row) != width for row in pixels):
        raise ValueError("a picture's rows differ in width")
    return width


def bmp_bytes(pixels):
    """A 24-bit bottom-up Windows bitmap, rows padded to four bytes."""
    width, height = width_of(pixels), len(pixels)
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(pixels):
        for r, g, b in row:
            data += bytes((b, g, r))
        data += b"\0" * (stride - width * 3)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return header + info + bytes(data)


# An icon image is (width, height, bits per pixel, bytes), as ico_bytes takes it.


def _icon_image(pixels, bits, colour_row, clear):
    """The colours, then the AND mask that renderers without alpha use (its
    bit set where clear(pixel)); both bottom-up, rows padded to four bytes."""
    width, height = width_of(pixels), len(pixels)
    colours = bytearray()
    mask = bytearray()
    colour_stride = (width * bits // 8 + 3) & ~3
    mask_stride = ((width + 31) // 32) * 4
    for row in reversed(pixels):
        line = colour_row(row)
        colours += line + bytes(colour_stride - len(line))
        bits_of_row = bytearray(mask_stride)
        for x, pixel in enumerate(row):
            if clear(pixel):
                bits_of_row[x // 8] |= 0x80 >> (x % 8)
        mask += bits_of_row
    info = struct.pack(
        "<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, len(colours) + len(mask), 0, 0, 0, 0
    )
    return width, height, bits, info + bytes(colours) + bytes(mask)


def rgba_icon_image(pixels, clear_below=1):
    """An icon image of 32-bit colour with alpha; the mask leaves out the
    pixels whose alpha is below clear_below."""
    return _icon_image(
        pixels,
        32,
        lambda row: bytearray(b"".join(bytes((b, g, r, a)) for r, g, b, a in row)),
        lambda pixel: pixel[3] < clear_below,
    )


def rgb_icon_image(pixels):
    """An icon image of 24-bit colour, the clear pixels (None) black and masked."""
    return _icon_image(
        pixels,
        24,
        lambda row: bytearray(b"".join(bytes((0, 0, 0) if p is None else p[::-1]) for p in row)),
        lambda pixel: pixel is None,
    )


def png_icon_image(pixels):
    """An icon image stored as a PNG of (r, g, b, a) rows, as the largest icons are."""

    def chunk(kind, data):
        crc = struct.pack(">I", zlib.crc32(kind + data))
        return struct.pack(">I", len(data)) + kind + data + crc

    width, height = width_of(pixels), len(pixels)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )
    return width, height, 32, png


def ico_bytes(images):
    """An .ico file of the icon images, in their order. An image larger than
    LARGEST_ICON a side has no directory entry that could say its size."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for width, height, bits, data in images:
        if not (1 <= width <= LARGEST_ICON and 1 <= height <= LARGEST_ICON):
            raise ValueError(
                "an icon image of %d x %d pixels: an .ico holds 1 to %d a side"
                % (width, height, LARGEST_ICON)
            )
        entry = (width % LARGEST_ICON, height % LARGEST_ICON, 0, 0, 1, bits, len(data), offset)
        out += struct.pack("<BBBBHHII", *entry)
        offset += len(data)
    return out + b"".join(data for _, _, _, data in images)


def save(outputs):
    """Writes each file of {name: bytes} into the folder of the generators."""
    here = os.path.dirname(os.path.abspath(__file__))
    for name, data in outputs.items():
        with open(os.path.join(here, name), "wb") as f:
            f.write(data)
