#!/usr/bin/env python3
"""Converts an uncompressed 24-bit BMP (the game's pictures) into raw pixels in the
layout of a little-endian QImage::Format_RGB32: one 32-bit word 0xFFRRGGBB a pixel
(bytes B, G, R, FF), rows top-down, width * 4 bytes a row, nothing else. The Qt
program draws straight from these bytes in its read-only pages, with no decoded
copy.  bmp_to_rgb32.py IN.bmp OUT.rgb32"""
import sys

from bmp_to_png import read_bmp


def rgb32(width, rows):
    out = bytearray()
    for rgb in rows:
        word = bytearray(width * 4)
        word[0::4], word[1::4], word[2::4] = rgb[2::3], rgb[1::3], rgb[0::3]
        word[3::4] = b"\xff" * width
        out += word
    return bytes(out)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    width, height, rows = read_bmp(sys.argv[1])
    with open(sys.argv[2], "wb") as f:
        f.write(rgb32(width, rows))
