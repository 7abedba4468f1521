#!/usr/bin/env python3
"""Films the X screen of $DISPLAY, or the area CROP (WxH+X+Y), into PREFIX-0.ppm,
PREFIX-1.ppm, ... until the file STOP exists:
    film.py PREFIX STOP [CROP]
One process grabs the screen every few hundredths of a second; a program started per
frame (import) took a third of a second and more on a loaded machine, long enough to
miss a screen shown for one second. A frame is kept only when it differs from the
last one kept, so a still screen costs one frame. Each is written under another name
first and then renamed: a frame that has its name is whole. Ends with an error when
the screen or the folder goes away (the test is over)."""

import ctypes
import os
import re
import sys
import time


class XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(-1).value
PAUSE = 0.02  # between grabs: the game and the test keep the CPU

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]


def grab(display, root, x, y, w, h):
    """The area as RGB bytes, three a pixel, row by row."""
    image = x11.XGetImage(display, root, x, y, w, h, ALL_PLANES, Z_PIXMAP)
    if not image:
        sys.exit("film.py: the screen could not be read")
    img = image.contents
    if img.bits_per_pixel != 32 or img.red_mask != 0xFF0000 or img.byte_order != 0:
        sys.exit("film.py: not a 32-bit BGRX screen")
    line = img.bytes_per_line
    raw = ctypes.string_at(img.data, line * h)
    x11.XFree(img.data)
    x11.XFree(image)
    if line != w * 4:
        raw = b"".join(raw[r * line:r * line + w * 4] for r in range(h))
    rgb = bytearray(w * h * 3)
    rgb[0::3] = raw[2::4]
    rgb[1::3] = raw[1::4]
    rgb[2::3] = raw[0::4]
    return bytes(rgb)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: film.py PREFIX STOP [WxH+X+Y]")
    prefix, stop = sys.argv[1], sys.argv[2]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("film.py: no X display")
    root = x11.XDefaultRootWindow(display)
    screen = x11.XDefaultScreen(display)
    x, y = 0, 0
    w, h = x11.XDisplayWidth(display, screen), x11.XDisplayHeight(display, screen)
    if len(sys.argv) == 4:
        area = re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", sys.argv[3])
        if not area:
            sys.exit("film.py: the area is WxH+X+Y")
        w, h, x, y = (int(v) for v in area.groups())
    header = b"P6\n%d %d\n255\n" % (w, h)
    last, kept = None, 0
    while not os.path.exists(stop):
        frame = grab(display, root, x, y, w, h)
        if frame != last:
            with open(prefix + "-frame.tmp", "wb") as out:
                out.write(header + frame)
            os.rename(prefix + "-frame.tmp", "%s-%d.ppm" % (prefix, kept))
            last, kept = frame, kept + 1
        time.sleep(PAUSE)


main()
