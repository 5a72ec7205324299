"""Reads the 8-bit RGB and RGBA PNGs that Chromium's screenshots are, and says whether a
picture is blank (one flat colour, or nearly)."""

import base64
import collections
import struct
import zlib


def write_base64(data, path):
    with open(path, "wb") as f:
        f.write(base64.b64decode(data))


def read_rgb(path):
    """(width, height, rows of (r, g, b) tuples)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("only 8-bit RGB or RGBA without interlacing is read (got depth %d, type %d)" % (depth, colour))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def blank_problem(path, step=7):
    """None for a picture with content; otherwise what makes it look blank."""
    width, height, rows = read_rgb(path)
    counts = collections.Counter(rows[y][x] for y in range(0, height, step) for x in range(0, width, step))
    total = sum(counts.values())
    colour, most = counts.most_common(1)[0]
    coarse = {(r >> 4, g >> 4, b >> 4) for (r, g, b) in counts}
    if most > 0.9 * total:
        return "%.0f%% of the picture is the colour %s" % (100.0 * most / total, colour)
    if len(coarse) < 8:
        return "only %d distinct colours" % len(coarse)
    return None
