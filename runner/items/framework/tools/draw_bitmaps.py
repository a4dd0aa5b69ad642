#!/usr/bin/env python3
"""Draws the item button bar's bitmaps (install/graphics) for this project.

Run from the repository root: python3 runner/items/framework/tools/draw_bitmaps.py
Each bitmap is a 24-bit Windows BMP of 48 by 32 pixels: a rounded button face
with a simple symbol (left arrow, right arrow, "i"). It also draws "check.ico",
the check mark a checked box of the multiple-response window shows: a 32 by 32
icon with an alpha channel.
"""
import os
import struct

W, H = 48, 32
FACE = (225, 225, 225)
EDGE = (120, 120, 120)


def blank():
    img = [[FACE for _ in range(W)] for _ in range(H)]
    for x in range(W):
        img[0][x] = img[H - 1][x] = EDGE
    for y in range(H):
        img[y][0] = img[y][W - 1] = EDGE
    return img


def arrow(img, colour, pointing_right):
    # shaft and head of a horizontal arrow, centred
    cy = H // 2
    for y in range(cy - 3, cy + 3):
        for x in range(12, 30) if pointing_right else range(18, 36):
            img[y][x] = colour
    for i in range(11):
        for y in range(cy - 11 + i, cy + 11 - i):
            x = 26 + i if pointing_right else 21 - i
            img[y][x] = colour


def info(img, colour):
    cx, cy, r = W // 2, H // 2, 13
    for y in range(H):
        for x in range(W):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                img[y][x] = colour
    white = (255, 255, 255)
    for y in range(cy - 9, cy - 5):
        for x in range(cx - 2, cx + 2):
            img[y][x] = white
    for y in range(cy - 3, cy + 9):
        for x in range(cx - 2, cx + 2):
            img[y][x] = white


def write(path, img):
    row = W * 3
    pad = (4 - row % 4) % 4
    data = bytearray()
    for y in range(H - 1, -1, -1):  # bottom-up rows
        for (r, g, b) in img[y]:
            data += bytes((b, g, r))
        data += b"\0" * pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info_header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info_header + data)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return ((px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2) ** 0.5


def write_check_icon(path):
    size, half_width = 32, 2.6
    colour = (0, 110, 40)
    points = [(5, 17), (13, 25), (27, 7)]
    pixels = bytearray()
    for y in range(size - 1, -1, -1):  # bottom-up rows
        for x in range(size):
            cx, cy = x + 0.5, y + 0.5
            d = min(segment_distance(cx, cy, *points[i], *points[i + 1]) for i in range(len(points) - 1))
            alpha = max(0.0, min(1.0, half_width + 0.5 - d))
            r, g, b = colour
            pixels += bytes((b, g, r, int(round(alpha * 255))))
    and_mask = bytes(size * 4)  # 32 bits a row, all shown: the alpha channel decides
    info_header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(and_mask), 0, 0, 0, 0)
    image = info_header + pixels + and_mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(directory + entry + image)


def main():
    out = os.path.join("install", "graphics")
    os.makedirs(out, exist_ok=True)
    img = blank(); arrow(img, (40, 80, 190), False); write(os.path.join(out, "goback.bmp"), img)
    img = blank(); arrow(img, (30, 140, 60), True); write(os.path.join(out, "continue.bmp"), img)
    img = blank(); info(img, (40, 80, 190)); write(os.path.join(out, "instruct.bmp"), img)
    write_check_icon(os.path.join(out, "check.ico"))


if __name__ == "__main__":
    main()
