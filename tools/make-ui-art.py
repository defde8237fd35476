#!/usr/bin/env python3
"""Makes the default package's UI pictures: guide dialogue portraits and name tags, the
dialogue box, event panel bars and buttons. Flat shapes in the map art's palette, drawn at
the size they show at the 1280x720 reference resolution, edges smoothed by 3x3 samples.

    tools/make-ui-art.py         # writes content/UI/Talk/*.png and content/UI/Panel/*.png"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'UI')

GRASS = (0.56, 0.84, 0.42)
LEAF = (0.36, 0.72, 0.36)
DARK_LEAF = (0.20, 0.48, 0.26)
CREAM = (0.95, 0.89, 0.74)
SKIN = (0.98, 0.82, 0.66)
WOOD = (0.55, 0.36, 0.22)
HAIR = (0.40, 0.26, 0.16)
BLUE = (0.30, 0.55, 0.95)
DARK_BLUE = (0.18, 0.32, 0.62)
ROOF = (0.84, 0.33, 0.25)
GOLD = (0.98, 0.78, 0.25)
INK = (0.16, 0.14, 0.12)
WHITE = (1.0, 1.0, 1.0)


def write_png(path, w, h, pixels):
    """pixels: rows of (r, g, b, a) floats 0..1, top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in (r, g, b, a))

    def chunk(kind, data):
        c = kind + data
        return struct.pack('>I', len(data)) + c + struct.pack('>I', zlib.crc32(c) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(png)


def render(w, h, shapes):
    """shapes: (inside(x, y) -> bool, colour(x, y) -> (r, g, b, a)) drawn in order."""
    rows = []
    for py in range(h):
        row = []
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(3):
                for sx in range(3):
                    x, y = px + (sx + 0.5) / 3, py + (sy + 0.5) / 3
                    col = (0.0, 0.0, 0.0, 0.0)
                    for inside, colour in shapes:
                        if inside(x, y):
                            c = colour(x, y)
                            a = c[3]
                            col = tuple(c[i] * a + col[i] * (1 - a) for i in range(3)) + (
                                a + col[3] * (1 - a),)
                    for i in range(4):  # colours are premultiplied: divided out below
                        acc[i] += col[i]
            a = acc[3] / 9
            row.append(tuple(acc[i] / 9 / a if a > 0 else 0.0 for i in range(3)) + (a,))
        rows.append(row)
    return rows


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return inside


def flat(c, a=1.0):
    return lambda x, y: tuple(c) + (a,)


def shade(c, y0, y1, top=1.08, bottom=0.86, a=1.0):
    """Light from above: brighter at y0, darker at y1."""
    def colour(x, y):
        t = min(1.0, max(0.0, (y - y0) / max(1.0, y1 - y0)))
        k = top + (bottom - top) * t
        return tuple(min(1.0, ch * k) for ch in c) + (a,)
    return colour


def portrait(body, trim, hair, hat):
    w, h = 300, 400
    shapes = [
        # shoulders and body
        (rounded(50, 250, 250, 420, 70), shade(body, 250, 400)),
        (rounded(120, 250, 180, 400, 20), shade(trim, 250, 400)),
        # neck and head
        (rounded(130, 215, 170, 265, 12), flat(tuple(c * 0.9 for c in SKIN))),
        (ellipse(150, 160, 78, 88), shade(SKIN, 80, 250)),
        # hair behind the face's top
        (lambda x, y: ellipse(150, 130, 84, 70)(x, y) and y < 128 + 0.25 * abs(x - 150),
         shade(hair, 60, 140)),
        # eyes, cheeks and smile
        (ellipse(122, 168, 8, 11), flat(INK)), (ellipse(178, 168, 8, 11), flat(INK)),
        (ellipse(125, 164, 3, 3), flat(WHITE)), (ellipse(181, 164, 3, 3), flat(WHITE)),
        (ellipse(105, 196, 14, 8), flat(ROOF, 0.35)), (ellipse(195, 196, 14, 8), flat(ROOF, 0.35)),
        (lambda x, y: ellipse(150, 200, 20, 14)(x, y) and y > 202, flat(INK)),
    ]
    shapes += hat
    return w, h, render(w, h, shapes)


def leaf(cx, cy, length, angle, colour):
    ca, sa = math.cos(angle), math.sin(angle)

    def inside(x, y):
        u = (x - cx) * ca + (y - cy) * sa
        v = -(x - cx) * sa + (y - cy) * ca
        return 0 <= u <= length and abs(v) <= 0.32 * length * math.sin(math.pi * u / length)
    return inside, shade(colour, cy - length, cy + length)


def name_tag(colour, emblem):
    w, h = 200, 56
    shapes = [
        (rounded(2, 4, 198, 54, 18), flat(tuple(c * 0.6 for c in colour))),
        (rounded(2, 2, 198, 50, 18), shade(colour, 2, 50)),
        (rounded(8, 7, 192, 20, 8), flat(WHITE, 0.22)),
        (ellipse(30, 26, 14, 14), flat(CREAM)),
    ] + emblem
    return w, h, render(w, h, shapes)


def plate(w, h, r, colour, rim, alpha=1.0, gloss=True):
    shapes = [
        (rounded(0, 0, w, h, r), flat(rim, alpha)),
        (rounded(3, 3, w - 3, h - 5, max(1, r - 3)), shade(colour, 3, h - 5, a=alpha)),
    ]
    if gloss:
        shapes.append((rounded(8, 6, w - 8, h * 0.42, max(1, r - 6)), flat(WHITE, 0.18)))
    return w, h, render(w, h, shapes)


def main():
    guide_hat = [leaf(150, 78, 70, -math.pi / 2 - 0.5, LEAF), leaf(150, 78, 60, -math.pi / 2 + 0.6,
                                                                   DARK_LEAF)]
    player_hat = [(lambda x, y: ellipse(150, 96, 96, 22)(x, y), shade(GOLD, 74, 118)),
                  (lambda x, y: ellipse(150, 86, 58, 44)(x, y) and y < 96, shade(GOLD, 42, 96)),
                  (lambda x, y: 54 < x < 246 and 86 < y < 96 and ellipse(150, 86, 58, 44)(x, y),
                   flat(ROOF))]
    star = []
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        star.append(leaf(30, 26, 12, a, GOLD))
    pictures = {
        'Talk/Portrait_Guide': portrait(LEAF, CREAM, HAIR, guide_hat),
        'Talk/Portrait_Player': portrait(BLUE, CREAM, WOOD, player_hat),
        'Talk/NameTag_Guide': name_tag(LEAF, [leaf(22, 34, 20, -0.9, LEAF)]),
        'Talk/NameTag_Player': name_tag(BLUE, star),
        'Talk/TalkBox': plate(500, 100, 22, (0.12, 0.16, 0.14), CREAM, alpha=0.82, gloss=False),
        'Panel/Panel_Bar': plate(160, 40, 14, WOOD, CREAM),
        'Panel/Btn_Green': plate(140, 56, 18, (0.28, 0.74, 0.36), DARK_LEAF),
        'Panel/Btn_Red': plate(140, 56, 18, ROOF, (0.55, 0.18, 0.14)),
    }
    for name, (w, h, pixels) in pictures.items():
        write_png(os.path.join(ROOT, name + '.png'), w, h, pixels)


if __name__ == '__main__':
    main()
