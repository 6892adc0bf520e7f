#!/usr/bin/env python3
"""Draws the game's icon (a bolt on a dark rounded square) as PNGs in the
hicolor sizes: icons/<n>x<n>/bolthaven.png. Run it after changing the design
and commit its output; it needs nothing beyond Python's standard library."""
import os
import struct
import zlib

SIZES = [16, 32, 48, 64, 128, 256]
BOLT = [(0.58, 0.08), (0.24, 0.56), (0.47, 0.56), (0.38, 0.92), (0.76, 0.40), (0.52, 0.40), (0.64, 0.08)]
BACK = (22, 30, 48)
EDGE = (60, 82, 120)
BOLT_COLOUR = (255, 196, 40)


def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def inside_rounded_square(x, y, margin, radius):
    lo, hi = margin + radius, 1 - margin - radius
    dx = max(lo - x, 0, x - hi)
    dy = max(lo - y, 0, y - hi)
    return x >= margin and x <= 1 - margin and y >= margin and y <= 1 - margin and dx * dx + dy * dy <= radius * radius


def pixel(x, y):
    """The colour and cover of one sample at (x, y) in the unit square."""
    if inside_polygon(x, y, BOLT):
        return BOLT_COLOUR, 1.0
    if inside_rounded_square(x, y, 0.06, 0.18):
        return BACK, 1.0
    if inside_rounded_square(x, y, 0.03, 0.2):
        return EDGE, 1.0
    return (0, 0, 0), 0.0


def draw(size, samples=4):
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    colour, cover = pixel((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    r += colour[0] * cover
                    g += colour[1] * cover
                    b += colour[2] * cover
                    a += cover
            n = samples * samples
            if a > 0:
                row += bytes([round(r / a), round(g / a), round(b / a), round(255 * a / n)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for size in SIZES:
        folder = os.path.join(here, "icons", f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "bolthaven.png"), "wb") as f:
            f.write(png(size, draw(size)))


if __name__ == "__main__":
    main()
