#!/usr/bin/env python3
"""Draws the print preview's toolbar pictures (install/graphics) for this project.

Run from the repository root: python3 editor/printing/tools/draw_preview_bitmaps.py
Each picture is a 24-bit Windows BMP of 16 by 16 pixels on the toolbar's grey
(192, 192, 192): RIGHT and LEFT arrows (with grey RIGHTDIS and LEFTDIS faces for
a disabled Next and Previous), ZOOM a magnifier, PRINT a printer, SETUP a page
with its margins, CLOSE a cross.
"""
import os
import struct

S = 16
BACK = (192, 192, 192)


def blank():
    return [[BACK for _ in range(S)] for _ in range(S)]


def put(img, x, y, colour):
    if 0 <= x < S and 0 <= y < S:
        img[y][x] = colour


def arrow(colour, right):
    img = blank()
    for y in range(6, 10):
        for x in range(3, 10) if right else range(6, 13):
            put(img, x, y, colour)
    for i in range(6):
        for y in range(2 + i, 14 - i):
            put(img, 8 + i if right else 7 - i, y, colour)
    return img


def magnifier():
    img = blank()
    ring, glass = (0, 0, 0), (255, 255, 255)
    cx, cy = 6, 6
    for y in range(S):
        for x in range(S):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if d <= 9:
                put(img, x, y, glass)
            elif d <= 20:
                put(img, x, y, ring)
    for i in range(5):
        put(img, 10 + i, 10 + i, (128, 64, 0))
        put(img, 11 + i, 10 + i, (128, 64, 0))
    return img


def printer():
    img = blank()
    paper, body, dark = (255, 255, 255), (128, 128, 128), (0, 0, 0)
    for y in range(1, 7):
        for x in range(4, 12):
            put(img, x, y, paper)
    for y in range(7, 13):
        for x in range(1, 15):
            put(img, x, y, body if 0 < x < 14 and y < 12 else dark)
    for y in range(11, 15):
        for x in range(4, 12):
            put(img, x, y, paper)
    put(img, 12, 8, (0, 200, 0))
    return img


def page_setup():
    img = blank()
    paper, line, edge = (255, 255, 255), (0, 0, 160), (0, 0, 0)
    for y in range(1, 15):
        for x in range(3, 13):
            put(img, x, y, edge if x in (3, 12) or y in (1, 14) else paper)
    for y in range(2, 14):
        put(img, 5, y, line)
        put(img, 10, y, line)
    for x in range(4, 12):
        put(img, x, 3, line)
        put(img, x, 12, line)
    return img


def cross():
    img = blank()
    red = (192, 0, 0)
    for i in range(3, 13):
        for w in (0, 1):
            put(img, i + w, i, red)
            put(img, 15 - i - w, i, red)
    return img


def grey(img):
    out = blank()
    for y in range(S):
        for x in range(S):
            if img[y][x] != BACK:
                out[y][x] = (128, 128, 128)
    # the raised edge of an etched face
    for y in range(S - 1):
        for x in range(S - 1):
            if img[y][x] != BACK and img[y + 1][x + 1] == BACK:
                out[y + 1][x + 1] = (255, 255, 255)
    return out


def write(path, img):
    row = S * 3
    pad = (4 - row % 4) % 4
    data = bytearray()
    for y in range(S - 1, -1, -1):  # bottom-up rows
        for (r, g, b) in img[y]:
            data += bytes((b, g, r))
        data += b"\0" * pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info_header = struct.pack("<IiiHHIIiiII", 40, S, S, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info_header + data)


def main():
    out = os.path.join("install", "graphics")
    os.makedirs(out, exist_ok=True)
    right, left = arrow((0, 0, 128), True), arrow((0, 0, 128), False)
    faces = {"RIGHT": right, "RIGHTDIS": grey(right), "LEFT": left, "LEFTDIS": grey(left),
             "ZOOM": magnifier(), "PRINT": printer(), "SETUP": page_setup(), "CLOSE": cross()}
    for name, img in faces.items():
        write(os.path.join(out, name + ".BMP"), img)


if __name__ == "__main__":
    main()
