#!/usr/bin/python3
"""Makes the default package's UI pictures: guide dialogue portraits and name tags (the
speaker's name written on them), the dialogue box, event panel bars and buttons, the repair
button and the shop's pieces. Flat shapes in the map art's palette, drawn at the size they
show at the 1280x720 reference resolution, edges smoothed by 3x3 samples.

    /usr/bin/python3 tools/make-ui-art.py   # writes content/UI/{Talk,Panel,Icon}/*.png

The names are written with Pillow (Debian: python3-pil) in the CJK font of Debian's
fonts-wqy-microhei; only this script needs them, not the build."""
import math
import os

from artlib import write_png_rows

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:  # pragma: no cover - an author-time tool
    raise SystemExit('make-ui-art.py needs Pillow: apt-get install python3-pil, '
                     'then run it with /usr/bin/python3')

FONT = '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc'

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


def name_tag(colour, emblem, name):
    w, h = 200, 56
    shapes = [
        (rounded(2, 4, 198, 54, 18), flat(tuple(c * 0.6 for c in colour))),
        (rounded(2, 2, 198, 50, 18), shade(colour, 2, 50)),
        (rounded(8, 7, 192, 20, 8), flat(WHITE, 0.22)),
        (ellipse(30, 26, 14, 14), flat(CREAM)),
    ] + emblem
    pixels = render(w, h, shapes)
    # The name, centred in the plate right of the emblem, with a soft dark edge.
    return w, h, write_text(pixels, name, (52, 194), 26, 26, WHITE,
                            tuple(c * 0.45 for c in colour))


def write_text(pixels, text, span, cy, size, colour, edge):
    """Draws `text` centred between x = span[0] and span[1] around height cy."""
    h, w = len(pixels), len(pixels[0])
    img = Image.new('RGBA', (w, h))
    img.putdata([tuple(int(round(max(0.0, min(1.0, c)) * 255)) for c in px)
                 for row in pixels for px in row])
    font = ImageFont.truetype(FONT, size)
    draw = ImageDraw.Draw(img)
    left, top, right, bottom = draw.textbbox((0, 0), text, font=font)
    x = (span[0] + span[1] - (right - left)) / 2 - left
    y = cy - (bottom - top) / 2 - top
    to8 = lambda c: tuple(int(v * 255) for v in c) + (255,)
    draw.text((x, y + 1.5), text, font=font, fill=to8(edge), stroke_width=2, stroke_fill=to8(edge))
    draw.text((x, y), text, font=font, fill=to8(colour))
    data = list(img.getdata())
    return [[tuple(v / 255 for v in data[r * w + c]) for c in range(w)] for r in range(h)]


def plate(w, h, r, colour, rim, alpha=1.0, gloss=True):
    shapes = [
        (rounded(0, 0, w, h, r), flat(rim, alpha)),
        (rounded(3, 3, w - 3, h - 5, max(1, r - 3)), shade(colour, 3, h - 5, a=alpha)),
    ]
    if gloss:
        shapes.append((rounded(8, 6, w - 8, h * 0.42, max(1, r - 6)), flat(WHITE, 0.18)))
    return w, h, render(w, h, shapes)


def rod(x0, y0, x1, y1, half):
    """A bar from (x0, y0) to (x1, y1), `half` wide each side."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length

    def inside(x, y):
        u = (x - x0) * ux + (y - y0) * uy
        v = -(x - x0) * uy + (y - y0) * ux
        return 0 <= u <= length and abs(v) <= half
    return inside


def round_button(d, colour, rim, icon):
    r = d / 2
    shapes = [
        (ellipse(r, r + 2, r - 1, r - 2), flat(rim)),
        (ellipse(r, r, r - 2, r - 3), shade(colour, 2, d - 4)),
        (ellipse(r, r * 0.62, r * 0.62, r * 0.34), flat(WHITE, 0.25)),
    ] + icon(r)
    return d, d, render(d, d, shapes)


def cross():
    def icon(r):
        k = r * 0.42
        return [(rod(r - k, r - k, r + k, r + k, r * 0.13), flat(WHITE)),
                (rod(r + k, r - k, r - k, r + k, r * 0.13), flat(WHITE))]
    return icon


def awning():
    # A little shop: a striped awning over a counter.
    def icon(r):
        out = [(rounded(r * 0.5, r * 0.95, r * 1.5, r * 1.5, 3), flat(CREAM)),
               (rounded(r * 0.8, r * 1.1, r * 1.2, r * 1.5, 2), flat(WOOD))]
        for k in range(4):
            x0 = r * 0.4 + k * r * 0.3
            c = ROOF if k % 2 == 0 else WHITE
            out.append((lambda x, y, x0=x0: x0 <= x <= x0 + r * 0.3 and
                        r * 0.55 <= y <= r * 0.85 + 0.12 * r * math.sin((x - x0) / (r * 0.3) * math.pi),
                        flat(c)))
        return out
    return icon


def gear():
    # The settings button: a white cog, eight teeth round a ring.
    def icon(r):
        out = [(ellipse(r, r, r * 0.46, r * 0.46), flat(WHITE))]
        for k in range(8):
            a = k * math.pi / 4
            out.append((rod(r + math.cos(a) * r * 0.3, r + math.sin(a) * r * 0.3,
                            r + math.cos(a) * r * 0.62, r + math.sin(a) * r * 0.62, r * 0.1),
                        flat(WHITE)))
        out.append((ellipse(r, r, r * 0.2, r * 0.2), flat((0.30, 0.42, 0.55))))
        return out
    return icon


def fix_button():
    # The repair button over a damaged building: a gold disc with a hammer.
    d, r = 72, 36
    shapes = [
        (ellipse(r, r + 2, r - 1, r - 2), flat((0.70, 0.46, 0.12))),
        (ellipse(r, r, r - 2, r - 3), shade(GOLD, 2, d - 4)),
        (ellipse(r, r * 0.62, r * 0.62, r * 0.34), flat(WHITE, 0.25)),
        (rod(24, 50, 44, 28, 4.5), shade(WOOD, 20, 52)),
        (rod(31, 13, 55, 35, 8), shade((0.55, 0.58, 0.64), 10, 40)),
        (rod(33, 15, 53, 33, 3), flat(WHITE, 0.25)),
    ]
    return d, d, render(d, d, shapes)


def ribbon(w, h):
    shapes = [
        (lambda x, y: 0 <= y <= h - 8 and (x >= 20 - 14 * abs(y - (h - 8) / 2) / ((h - 8) / 2))
         and x <= w - 20 + 14 * abs(y - (h - 8) / 2) / ((h - 8) / 2) and 0 <= x <= w,
         flat((0.55, 0.18, 0.14))),
        (rounded(18, 0, w - 18, h - 4, 10), shade(ROOF, 0, h - 4)),
        (rounded(24, 5, w - 24, h * 0.35, 6), flat(WHITE, 0.2)),
    ]
    return w, h, render(w, h, shapes)


def bubble():
    # The harvest bubble over a producing building: a cream disc on a gold rim with a
    # short tail pointing down at the building.
    w, h = 84, 96
    r = 40
    tail = lambda x, y: y >= 70 and abs(x - w / 2) <= (h - 2 - y) * 0.55
    shapes = [
        (lambda x, y: ellipse(w / 2, r + 2, r, r)(x, y) or tail(x, y), flat((0.70, 0.46, 0.12))),
        (ellipse(w / 2, r + 1, r - 4, r - 4), shade(CREAM, 4, 2 * r)),
        (ellipse(w / 2, r * 0.6, r * 0.6, r * 0.3), flat(WHITE, 0.3)),
    ]
    return w, h, render(w, h, shapes)


def tick():
    # The goal line's tick: a green disc with a white check.
    d, r = 40, 20
    shapes = [
        (ellipse(r, r + 1, r - 1, r - 1), flat(DARK_LEAF)),
        (ellipse(r, r, r - 2, r - 2), shade((0.34, 0.78, 0.38), 2, d - 2)),
        (rod(10, 20, 17, 28, 2.8), flat(WHITE)),
        (rod(16, 28, 30, 12, 2.8), flat(WHITE)),
    ]
    return d, d, render(d, d, shapes)


def hand():
    # A pointing hand for the guide's markers: a finger up from a fist, in the portraits'
    # skin tone with a dark outline; the finger's tip is the picture's top middle.
    w, h = 56, 72
    finger = rounded(20, 0, 36, 40, 8)
    fist = rounded(8, 30, 50, 70, 14)
    shapes = [
        (lambda x, y: finger(x, y) or fist(x, y), flat(INK)),
        (rounded(23, 3, 33, 40, 5), shade(SKIN, 3, 40)),
        (rounded(11, 33, 47, 67, 11), shade(SKIN, 33, 67)),
        (rod(14, 44, 44, 44, 1.2), flat(INK, 0.5)),
        (rod(14, 54, 44, 54, 1.2), flat(INK, 0.5)),
    ]
    return w, h, render(w, h, shapes)


def coin():
    d = 32
    shapes = [(ellipse(16, 17, 14, 14), flat((0.70, 0.46, 0.12))),
              (ellipse(16, 16, 14, 14), shade(GOLD, 2, 30)),
              (ellipse(16, 16, 8, 8), flat((0.92, 0.62, 0.18))),
              (ellipse(13, 12, 4, 3), flat(WHITE, 0.5))]
    return d, d, render(d, d, shapes)


def log():
    # A cut log lying across: bark, a light end with rings.
    shapes = [(rod(6, 20, 22, 12, 7), shade(WOOD, 6, 28)),
              (ellipse(23, 12, 6, 7), flat((0.92, 0.76, 0.52))),
              (ellipse(23, 12, 3, 3.5), flat((0.78, 0.58, 0.36))),
              (rod(8, 17, 18, 12, 1.2), flat(WHITE, 0.2))]
    return 32, 32, render(32, 32, shapes)


def drop():
    def inside(x, y):
        # A round bottom and a point on top.
        if y >= 19:
            return (x - 16) ** 2 + (y - 19) ** 2 <= 10 ** 2
        return y >= 3 and abs(x - 16) <= 10 * (y - 3) / 16
    shapes = [(inside, shade(BLUE, 3, 29)), (ellipse(12.5, 20, 3, 4.5), flat(WHITE, 0.5))]
    return 32, 32, render(32, 32, shapes)


def click_tip():
    # "Tap to go on": a cream arrow pointing down, in the dialogue box's corner.
    def arrow(dx, dy):
        return lambda x, y: 4 + dy <= y <= 24 + dy and abs(x - 15 - dx) <= 12 * (24 + dy - y) / 20
    return 30, 30, render(30, 30, [(arrow(0, 3), flat(INK, 0.45)), (arrow(0, 0), shade(CREAM, 4, 24)),
                                   (arrow(-2, -3), flat(WHITE, 0.0))])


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
        # The talk table names no one: the guide is the sprout-hatted 小芽, the player a
        # traveller, 旅人.
        'Talk/NameTag_Guide': name_tag(LEAF, [leaf(22, 34, 20, -0.9, LEAF)], '小芽'),
        'Talk/NameTag_Player': name_tag(BLUE, star, '旅人'),
        'Panel/Btn_Fix': fix_button(),
        'Talk/ClickTip': click_tip(),
        'Panel/Shop_Bg': plate(560, 380, 30, CREAM, WOOD),
        'Panel/Shop_Title': ribbon(260, 60),
        'Panel/Shop_Card': plate(150, 210, 20, (1.0, 0.97, 0.88), (0.80, 0.66, 0.46)),
        'Panel/Btn_Close': round_button(56, ROOF, (0.55, 0.18, 0.14), cross()),
        'Panel/Btn_Shop': round_button(72, GOLD, (0.70, 0.46, 0.12), awning()),
        'Panel/Btn_Settings': round_button(64, (0.42, 0.58, 0.74), (0.24, 0.34, 0.46), gear()),
        'Icon/Icon_Coin': coin(),
        'Icon/Icon_Wood': log(),
        'Icon/Icon_Water': drop(),
        'Panel/Res_Bar': plate(180, 48, 20, (0.16, 0.20, 0.16), CREAM, alpha=0.78, gloss=False),
        'Panel/Tip_Box': plate(360, 120, 24, (0.14, 0.18, 0.15), CREAM, alpha=0.88, gloss=False),
        'Talk/TalkBox': plate(500, 100, 22, (0.12, 0.16, 0.14), CREAM, alpha=0.82, gloss=False),
        'Panel/Panel_Bar': plate(160, 40, 14, WOOD, CREAM),
        'Panel/Btn_Green': plate(140, 56, 18, (0.28, 0.74, 0.36), DARK_LEAF),
        'Panel/Btn_Red': plate(140, 56, 18, ROOF, (0.55, 0.18, 0.14)),
        'Panel/Bubble': bubble(),
        'Panel/Goal_Bar': plate(460, 52, 20, (0.14, 0.18, 0.15), CREAM, alpha=0.82, gloss=False),
        'Panel/Tick': tick(),
        'Panel/Hand': hand(),
        # A dot of the trail the hand follows, rimmed so it shows on light ground.
        'Panel/Dot': (16, 16, render(16, 16, [(ellipse(8, 8, 7, 7), flat(INK, 0.6)),
                                              (ellipse(8, 8, 5, 5), flat(WHITE))])),
    }
    for name, (w, h, pixels) in pictures.items():
        write_png_rows(os.path.join(ROOT, name + '.png'), w, h, pixels)


if __name__ == '__main__':
    main()
