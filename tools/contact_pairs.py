#!/usr/bin/env python3
"""Puts two contact sheets side by side: for every picture found in both folders, one PNG with
the first folder's picture on the left and the second's on the right, each at half size, with a
dark gap between them. Plain Python (zlib only), so it needs nothing installed.

    contact_pairs.py BEFORE_DIR AFTER_DIR OUT_DIR
"""
import os
import struct
import sys
import zlib

GAP = 6
GAP_COLOUR = (13, 42, 74)  # the screens' ink navy


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """8-bit RGB or RGBA, not interlaced (what the screenshots are); rows of (r, g, b)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(path + ": only 8-bit RGB or RGBA without interlace")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                corner = previous[i - channels] if i >= channels else 0
                line[i] = (line[i] + paeth(left, previous[i], corner)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def half(width, height, channels, rows):
    """Every second pixel of every second row, as RGB bytes per row."""
    out = []
    for y in range(0, height - 1, 2):
        line = rows[y]
        picked = bytearray()
        for x in range(0, width - 1, 2):
            i = x * channels
            picked += line[i:i + 3]
        out.append(picked)
    return out


def write_png(path, width, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    before_dir, after_dir, out_dir = sys.argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    names = sorted(n for n in os.listdir(after_dir)
                   if n.endswith(".png") and os.path.isfile(os.path.join(before_dir, n)))
    for name in names:
        left = half(*read_png(os.path.join(before_dir, name)))
        right = half(*read_png(os.path.join(after_dir, name)))
        width = max(len(r) for r in left) // 3 + GAP + max(len(r) for r in right) // 3
        gap = bytes(GAP_COLOUR) * GAP
        rows = []
        for y in range(max(len(left), len(right))):
            a = left[y] if y < len(left) else bytearray(len(left[0]))
            b = right[y] if y < len(right) else bytearray(len(right[0]))
            rows.append(a + gap + b)
        write_png(os.path.join(out_dir, name), width, rows)
        print("wrote " + os.path.join(out_dir, name))
    if not names:
        sys.exit("no picture is in both folders")


if __name__ == "__main__":
    main()
