#!/usr/bin/env python3
"""Writes zorvan.ico, the icon of zorvan.exe, from the window's own pictures
(src/app/qt/icons/zorvan-16.png, -32.png and -48.png, palette PNGs): 32 x 32
and 16 x 16 with 16 colours, 48 x 48 with 256 colours, each with its mask.
Run by hand when the picture changes:

    python3 src/app/win32/icons/make_ico.py src/app/qt/icons src/app/win32/icons/zorvan.ico
"""
import struct
import sys
import zlib
from collections import Counter


def read_palette_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, palette, alpha = 8, b"", [], []
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert colour == 3 and interlace == 0, "palette PNG, not interlaced"
        elif kind == b"PLTE":
            palette = [tuple(body[i : i + 3]) for i in range(0, length, 3)]
        elif kind == b"tRNS":
            alpha = list(body)
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        filt, line = raw[i], bytearray(raw[i + 1 : i + 1 + stride])
        i += 1 + stride
        bpp = 1
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if filt == 1:
                line[x] = (line[x] + a) & 255
            elif filt == 2:
                line[x] = (line[x] + b) & 255
            elif filt == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        per_byte = 8 // depth
        row = []
        for x in range(width):
            byte = line[x // per_byte]
            shift = 8 - depth * (x % per_byte + 1)
            row.append((byte >> shift) & ((1 << depth) - 1))
        rows.append(row)
    alpha += [255] * (len(palette) - len(alpha))
    pixels = [[(palette[p], alpha[p]) for p in row] for row in rows]
    return width, height, pixels


def nearest(colour, palette):
    return min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(colour, palette[i])))


def icon_image(width, height, pixels, bits):
    opaque = [c for row in pixels for c, a in row if a >= 128]
    palette = [c for c, _ in Counter(opaque).most_common(1 << bits)]
    palette += [(0, 0, 0)] * ((1 << bits) - len(palette))
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, 0, 0, 0, 1 << bits, 0)
    table = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in palette)
    colour_rows, mask_rows = [], []
    for row in reversed(pixels):  # bottom-up
        indices = [nearest(c, palette) if a >= 128 else 0 for c, a in row]
        if bits == 4:
            packed = bytes((indices[x] << 4) | (indices[x + 1] if x + 1 < width else 0) for x in range(0, width, 2))
        else:
            packed = bytes(indices)
        colour_rows.append(packed + b"\0" * (-len(packed) % 4))
        mask_bits = [1 if a < 128 else 0 for _, a in row]
        mask = bytes(
            sum(mask_bits[x + k] << (7 - k) for k in range(8) if x + k < width) for x in range(0, width, 8)
        )
        mask_rows.append(mask + b"\0" * (-len(mask) % 4))
    return header + table + b"".join(colour_rows) + b"".join(mask_rows), len(palette)


def main():
    source, target = sys.argv[1], sys.argv[2]
    images = []
    for size, bits in ((32, 4), (16, 4), (48, 8)):
        width, height, pixels = read_palette_png(f"{source}/zorvan-{size}.png")
        assert (width, height) == (size, size)
        images.append((size, bits, *icon_image(width, height, pixels, bits)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, bits, data, colours in images:
        out += struct.pack("<BBBBHHII", size, size, colours % 256, 0, 1, bits, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, _, data, _ in images)
    open(target, "wb").write(out)


if __name__ == "__main__":
    main()
