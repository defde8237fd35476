#!/usr/bin/env python3
"""Makes the default package's low-poly art under content/Art: meshes with soft light baked
into their vertex colours, the materials that draw them, and a preview scene.

    tools/make-art.py            # writes content/Art/...
    greenhex run --scene Art/Scenes/ArtPreview --render --script shot.txt   # to look at it

One palette, one light: the sun comes from the upper left (as the map camera looks), a
sky-coloured ambient lifts the shadows, and faces darken a little towards the ground."""
import json
import math
import os

from artlib import cross, norm, sub

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'Art')
R = 2.7712812  # a map cell's outer radius
SUN = (-0.45, 0.8, -0.4)
AMBIENT = 0.68

PALETTE = {
    'grass': (0.56, 0.84, 0.42), 'stone': (0.74, 0.74, 0.70), 'soil': (0.66, 0.48, 0.32),
    'cream': (0.95, 0.89, 0.74), 'roof': (0.84, 0.33, 0.25), 'wood': (0.55, 0.36, 0.22),
    'leaf': (0.36, 0.72, 0.36), 'cloud': (0.97, 0.98, 1.0), 'gold': (0.98, 0.78, 0.25),
    'blue': (0.30, 0.55, 0.95), 'white': (1.0, 1.0, 1.0),
    'barn': (0.80, 0.30, 0.24), 'wheat': (0.97, 0.80, 0.36), 'sprout': (0.48, 0.80, 0.34),
    'crystal': (0.50, 0.88, 1.0), 'slate': (0.40, 0.48, 0.66), 'dark': (0.34, 0.27, 0.24),
    'scorch': (0.42, 0.37, 0.34), 'dead': (0.58, 0.52, 0.36), 'plank': (0.70, 0.50, 0.30),
    'window': (0.36, 0.56, 0.78), 'water': (0.45, 0.75, 1.0),
}


SUN_N = norm(SUN)
TO_CAMERA = norm((0, 0.77, -0.64))  # the map camera looks north, 50 degrees down


def turn(p, yaw=0.0, pitch=0.0, roll=0.0):
    # Degrees: roll about z, then pitch about x, then yaw about y.
    x, y, z = p
    a = math.radians(roll)
    x, y = x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)
    a = math.radians(pitch)
    y, z = y * math.cos(a) - z * math.sin(a), y * math.sin(a) + z * math.cos(a)
    a = math.radians(yaw)
    x, z = x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)
    return (x, y, z)


class Mesh:
    def __init__(self):
        self.p, self.n, self.c, self.t = [], [], [], []
        self.xf = []  # placements applied to every point, innermost last

    def at(self, offset=(0, 0, 0), yaw=0.0, pitch=0.0, roll=0.0, pivot=(0, 0, 0)):
        """Places what is drawn until pop(): turned about pivot, then moved by offset."""
        def place(q):
            q = turn(sub(q, pivot), yaw, pitch, roll)
            return tuple(q[i] + pivot[i] + offset[i] for i in range(3))
        self.xf.append(place)
        return self

    def pop(self):
        self.xf.pop()

    def face(self, pts, colour, normal=None):
        """A flat polygon (counter-clockwise seen from its front) with baked light."""
        for place in reversed(self.xf):
            pts = [place(q) for q in pts]
            normal = None
        if normal is None:
            normal = norm(cross(sub(pts[1], pts[0]), sub(pts[2], pts[0])))
        if sum(a * b for a, b in zip(normal, TO_CAMERA)) < 0:
            # Seen from its back: what shows is the other side, so it is lit as that one.
            normal = tuple(-c for c in normal)
        light = AMBIENT + (1 - AMBIENT) * max(0.0, sum(a * b for a, b in zip(normal, SUN_N)))
        base = len(self.p)
        for q in pts:
            ground = 0.92 + 0.08 * min(1.0, max(0.0, q[1] + 0.45))  # a little darker low down
            self.p.append(q)
            self.n.append(normal)
            self.c.append(tuple(min(1.0, ch * light * ground) for ch in colour))
        for i in range(1, len(pts) - 1):
            self.t += [base, base + i, base + i + 1]

    def prism(self, ring_bottom, ring_top, colour, top_colour=None, cap=True):
        n = len(ring_bottom)
        for i in range(n):
            a, b = ring_bottom[i], ring_bottom[(i + 1) % n]
            c, d = ring_top[(i + 1) % n], ring_top[i]
            self.face([a, d, c, b], colour)
        if cap:
            self.face(list(reversed(ring_top)), top_colour or colour)

    def write(self, name):
        data = {
            'positions': [round(v, 4) for q in self.p for v in q],
            'normals': [round(v, 4) for q in self.n for v in q],
            'colors': [round(v, 3) for q in self.c for v in q],
            'triangles': self.t,
        }
        path = os.path.join(OUT, 'Meshes', name + '.json')
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w') as f:
            json.dump(data, f, separators=(',', ':'))


def ring(n, radius, y, start=math.pi / 2, cx=0.0, cz=0.0):
    # Counter-clockwise seen from above (x right, z north).
    return [(cx + radius * math.cos(start - 2 * math.pi * i / n), y,
             cz + radius * math.sin(start - 2 * math.pi * i / n)) for i in range(n)]


def cell():
    m = Mesh()
    # A thick tile with a bevelled top edge; its colour comes from the material.
    m.prism(ring(6, R * 0.97, -0.45), ring(6, R * 0.97, -0.08), PALETTE['white'], cap=False)
    m.prism(ring(6, R * 0.97, -0.08), ring(6, R * 0.9, 0.0), PALETTE['white'])
    m.write('Cell')


def mask():
    m = Mesh()
    m.face(list(reversed(ring(6, R * 0.86, 0.03))), PALETTE['white'], (0, 1, 0))
    m.write('Mask')


def blob(m, cx, cy, cz, r, colour, squash=0.6):
    rows, cols = 4, 8
    def pt(i, j):
        th = math.pi / 2 * i / rows
        ph = 2 * math.pi * j / cols
        return (cx + r * math.cos(th) * math.cos(ph), cy + r * squash * math.sin(th),
                cz + r * math.cos(th) * math.sin(ph))
    for i in range(rows):
        for j in range(cols):
            a, b = pt(i, j), pt(i, j + 1)
            c, d = pt(i + 1, j + 1), pt(i + 1, j)
            m.face([a, d, c, b] if i + 1 < rows else [a, d, b], colour)


def cloud():
    m = Mesh()
    for (x, z, r) in [(0, 0, 1.6), (1.3, 0.5, 1.1), (-1.2, 0.6, 1.2), (0.4, -1.2, 1.1),
                      (-0.6, 1.3, 0.9)]:
        blob(m, x, 0.2, z, r, PALETTE['cloud'])
    m.write('Cloud')


def box(m, x0, y0, z0, x1, y1, z1, colour, top=None):
    b = [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)]
    t = [(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)]
    m.prism(list(reversed(b)), list(reversed(t)), colour, top)


def house():
    m = Mesh()
    box(m, -1.1, 0, -0.9, 1.1, 1.1, 0.9, PALETTE['cream'])
    # A gable roof running east-west.
    a, b = (-1.3, 1.1, -1.1), (1.3, 1.1, -1.1)
    c, d = (1.3, 1.1, 1.1), (-1.3, 1.1, 1.1)
    ra, rb = (-1.3, 2.0, 0), (1.3, 2.0, 0)
    m.face([a, ra, rb, b], PALETTE['roof'])
    m.face([c, rb, ra, d], PALETTE['roof'])
    m.face([b, rb, c], PALETTE['cream'])
    m.face([d, ra, a], PALETTE['cream'])
    box(m, -0.25, 0, -0.92, 0.25, 0.7, -0.9, PALETTE['wood'])  # the door
    box(m, 0.55, 1.4, 0.2, 0.85, 2.2, 0.5, PALETTE['stone'])  # the chimney
    m.write('House')


def tower():
    m = Mesh()
    m.prism(ring(8, 0.9, 0), ring(8, 0.8, 2.4), PALETTE['stone'])
    m.prism(ring(8, 1.05, 2.4), ring(8, 1.05, 2.6), PALETTE['wood'])
    tip = (0, 3.8, 0)
    r = ring(8, 1.15, 2.6)
    for i in range(8):
        m.face([r[i], tip, r[(i + 1) % 8]], PALETTE['blue'])
    m.write('Tower')


def tree():
    m = Mesh()
    m.prism(ring(6, 0.18, 0), ring(6, 0.15, 0.7), PALETTE['wood'])
    for y, rad in [(0.6, 0.9), (1.2, 0.7), (1.7, 0.5)]:
        r = ring(7, rad, y)
        tip = (0, y + 0.9, 0)
        for i in range(7):
            m.face([r[i], tip, r[(i + 1) % 7]], PALETTE['leaf'])
    m.write('Tree')


def chest():
    # A treasure chest: wooden body with gold bands, a rounded lid and a lock.
    m = Mesh()
    box(m, -0.6, 0, -0.4, 0.6, 0.5, 0.4, PALETTE['wood'])
    for x in (-0.45, 0.45):
        box(m, x - 0.06, 0, -0.42, x + 0.06, 0.5, 0.42, PALETTE['gold'])
    # The lid: a half barrel along x.
    n = 6
    arc = [(-0.62, 0.5 + 0.32 * math.sin(math.pi * k / n), -0.42 * math.cos(math.pi * k / n))
           for k in range(n + 1)]
    for k in range(n):
        a, b = arc[k], arc[k + 1]
        m.face([a, b, (0.62, b[1], b[2]), (0.62, a[1], a[2])], PALETTE['plank'])
        for x in (-0.45, 0.45):
            m.face([(x - 0.065, a[1] + 0.01, a[2] * 1.03), (x - 0.065, b[1] + 0.01, b[2] * 1.03),
                    (x + 0.065, b[1] + 0.01, b[2] * 1.03), (x + 0.065, a[1] + 0.01, a[2] * 1.03)],
                   PALETTE['gold'])
    m.face([(-0.62, 0.5, a[2]) for a in arc[:1]] + [(-0.62, p[1], p[2]) for p in arc], PALETTE['wood'])
    m.face([(0.62, p[1], p[2]) for p in reversed(arc)], PALETTE['wood'])
    box(m, -0.1, 0.3, -0.46, 0.1, 0.55, -0.4, PALETTE['gold'])
    box(m, -0.03, 0.36, -0.48, 0.03, 0.46, -0.46, PALETTE['dark'])
    m.write('Chest')


def seed():
    # A sack of seed tied at the neck, a sprout peeking out.
    m = Mesh()
    sack = (0.90, 0.80, 0.58)
    cyl(m, 8, 0.38, 0.5, 0, 0.35, sack, cap=False)
    cyl(m, 8, 0.5, 0.42, 0.35, 0.7, sack, cap=False)
    cyl(m, 8, 0.42, 0.2, 0.7, 0.88, sack, cap=False)
    cyl(m, 8, 0.22, 0.22, 0.86, 0.94, PALETTE['roof'])
    cyl(m, 8, 0.2, 0.3, 0.94, 1.08, sack, top=PALETTE['soil'])
    cyl(m, 5, 0.04, 0.04, 1.0, 1.45, PALETTE['leaf'])
    for yaw in (20, 200):
        m.at(offset=(0, 1.42, 0), yaw=yaw, roll=25)
        m.face([(0, 0, 0), (0.2, 0.06, 0.16), (0.55, 0.04, 0), (0.2, 0.06, -0.16)], PALETTE['sprout'])
        m.pop()
    m.write('Seed')


def windmill():
    # The map's windmill: a stone tower with a cap; its sails are a mesh of their own that
    # the scene's director turns about its hub (the mesh origin), facing south.
    m = Mesh()
    cyl(m, 6, 1.25, 1.3, 0, 0.3, PALETTE['stone'])
    cyl(m, 8, 1.0, 0.72, 0.3, 3.2, PALETTE['cream'])
    for y in (1.2, 2.3):
        cyl(m, 8, 0.95 - 0.09 * y, 0.93 - 0.09 * y, y, y + 0.1, PALETTE['wood'])
    cone(m, 8, 0.95, 3.2, 4.2, PALETTE['roof'])
    box(m, -0.25, 0.3, -1.02, 0.25, 1.1, -0.9, PALETTE['wood'])
    window(m, 0, 2.0, -0.82, 0.26, 0.3)
    box(m, -0.12, 3.15, -1.1, 0.12, 3.4, -0.6, PALETTE['wood'])  # the axle
    m.write('Windmill')
    m = Mesh()
    cyl(m, 6, 0.16, 0.16, -0.1, 0.1, PALETTE['wood'])
    for k in range(4):
        m.at(roll=90 * k + 45)
        box(m, -0.06, 0.1, -0.04, 0.06, 2.1, 0.04, PALETTE['wood'])
        box(m, 0.06, 0.45, -0.02, 0.7, 2.05, 0.02, PALETTE['white'])
        m.pop()
    m.write('Sails')


def blot(m, x, z, r, colour, y=0.01, n=9, seed=0):
    """A flat, slightly ragged patch on a cell's top."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 0.78 + 0.22 * (((i + seed) * 7919) % 5) / 4
        pts.append((x + r * k * math.cos(a), y, z + r * k * math.sin(a)))
    m.face(list(reversed(pts)), colour, (0, 1, 0))


def ground_decor():
    # Flat details on the cell tops, low enough to vanish under any building's base:
    # lighter grass and flowers on clean grass, pebbles on stone, sludge on dirty ground.
    m = Mesh()
    for k, (x, z, r) in enumerate([(-1.1, 0.6, 0.55), (0.9, -0.9, 0.45), (0.6, 1.2, 0.35)]):
        blot(m, x, z, r, (0.70, 0.93, 0.52), seed=k)
    for k, (x, z) in enumerate([(-0.4, -1.3), (1.4, 0.3), (-1.5, -0.4), (0.1, 0.4)]):
        petal = PALETTE['white'] if k % 2 else (1.0, 0.86, 0.45)
        for i in range(5):
            a = 2 * math.pi * i / 5
            blot(m, x + 0.1 * math.cos(a), z + 0.1 * math.sin(a), 0.08, petal, 0.02, 6, i)
        blot(m, x, z, 0.06, PALETTE['gold'], 0.03, 6)
    for x, z in [(-0.9, -0.2), (1.1, 1.0), (0.2, -0.5)]:
        for i, a in enumerate((-0.5, 0.0, 0.5)):
            m.face([(x - 0.05 + 0.1 * i, 0.0, z), (x + 0.05 + 0.1 * i, 0.0, z),
                    (x + 0.1 * i + 0.12 * a, 0.09, z - 0.01)], PALETTE['leaf'])
    m.write('Decor_Grass')
    m = Mesh()
    for k, (x, z, r) in enumerate([(-1.0, 0.7, 0.22), (0.8, -0.8, 0.28), (1.2, 0.6, 0.16),
                                   (-0.3, -1.2, 0.18), (-1.4, -0.5, 0.14)]):
        shade_k = 0.88 + 0.08 * (k % 3)
        cyl(m, 6, r, r * 0.7, 0.0, 0.08, tuple(c * shade_k for c in PALETTE['stone']), x, z)
    blot(m, 0.2, 0.3, 0.5, (0.80, 0.80, 0.76), seed=2)
    m.write('Decor_Stone')
    sludge, rim = (0.42, 0.33, 0.34), (0.52, 0.42, 0.36)
    for name, spots in (('Decor_Sludge', [(-0.8, 0.5, 0.8), (0.9, -0.6, 0.65), (0.5, 1.3, 0.4),
                                          (-0.6, -1.2, 0.45)]),
                        ('Decor_SludgeHalf', [(-0.8, 0.5, 0.45), (0.9, -0.6, 0.35)])):
        m = Mesh()
        for k, (x, z, r) in enumerate(spots):
            blot(m, x, z, r * 1.12, rim, 0.01, seed=k)
            blot(m, x, z, r, sludge, 0.02, seed=k + 3)
            # A gleam on the wet surface, off to one side.
            blot(m, x + 0.45 * r, z + 0.35 * r, 0.16 * r, (0.60, 0.52, 0.55), 0.03, 7, k)
        m.write(name)


def player():
    # The traveller of the portraits: blue coat, straw hat with a red band, facing +z.
    m = Mesh()
    skin, coat, trousers = (0.98, 0.82, 0.66), PALETTE['blue'], (0.36, 0.30, 0.26)
    for x in (-0.16, 0.16):
        box(m, x - 0.1, 0, -0.1, x + 0.1, 0.5, 0.1, trousers)
        box(m, x - 0.11, 0, -0.02, x + 0.11, 0.1, 0.16, PALETTE['wood'])  # boots
    cyl(m, 8, 0.36, 0.28, 0.45, 1.2, coat)
    cyl(m, 8, 0.37, 0.37, 0.6, 0.68, PALETTE['wood'])  # the belt
    box(m, -0.06, 0.6, 0.3, 0.06, 0.7, 0.38, PALETTE['gold'])  # its buckle
    for side in (-1, 1):
        m.at(offset=(side * 0.36, 1.12, 0), roll=side * 12)
        box(m, -0.08, -0.55, -0.08, 0.08, 0.0, 0.08, coat)
        box(m, -0.07, -0.7, -0.07, 0.07, -0.55, 0.07, skin)
        m.pop()
    # The head: two stacked frusta make a rounded block.
    cyl(m, 8, 0.2, 0.3, 1.2, 1.45, skin, cap=False)
    cyl(m, 8, 0.3, 0.22, 1.45, 1.68, skin)
    for x in (-0.1, 0.1):
        box(m, x - 0.03, 1.46, 0.27, x + 0.03, 1.54, 0.3, (0.16, 0.14, 0.12))
    # The hat.
    cyl(m, 10, 0.58, 0.55, 1.62, 1.68, PALETTE['wheat'])
    cyl(m, 8, 0.28, 0.26, 1.68, 1.78, PALETTE['roof'], cap=False)
    cyl(m, 8, 0.26, 0.2, 1.78, 1.95, PALETTE['wheat'])
    m.write('Player')


def marker():
    m = Mesh()
    r = ring(8, 0.45, 1.6)
    for i in range(8):
        m.face([r[(i + 1) % 8], (0, 0.6, 0), r[i]], PALETTE['gold'])
    m.face(list(reversed(ring(8, 0.45, 1.6))), PALETTE['gold'], (0, 1, 0))
    m.write('Marker')


def material(name, shader, colour, **extra):
    data = {'shader': shader, 'color': list(colour)}
    data.update(extra)
    path = os.path.join(OUT, 'Materials', name + '.json')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(data, f, indent=None)
        f.write('\n')


def materials():
    material('Grass', 'Unlit/Color', PALETTE['grass'] + (1,))
    material('Stone', 'Unlit/Color', PALETTE['stone'] + (1,))
    material('Dirty', 'Unlit/Color', PALETTE['soil'] + (1,))
    material('HalfDirty', 'Unlit/Color', (0.64, 0.70, 0.40, 1))
    material('Cloud', 'Unlit/Color', (1, 1, 1, 0.94), transparent=True)
    # The clouds a tap uncovers glow gold, so the guide's "tap the glowing cloud" can be done.
    material('CloudGlow', 'Unlit/Color', (1.0, 0.92, 0.6, 0.97), transparent=True)
    material('MaskGreen', 'Unlit/Color', (0.3, 0.95, 0.4, 0.5), transparent=True)
    material('MaskRed', 'Unlit/Color', (1.0, 0.3, 0.25, 0.5), transparent=True)
    material('MaskBlue', 'Unlit/Color', (0.3, 0.55, 1.0, 0.5), transparent=True)
    material('Building', 'Building_Unlitv1.2', (1, 1, 1, 1), floats={'_BuildSwitch': 0})
    # Damage is in the models; the material only takes a little colour out of them.
    material('BuildingBroken', 'Building_Unlitv1.2', (0.86, 0.84, 0.82, 1),
             floats={'_BuildSwitch': 0})
    material('BuildingPreview', 'Building_Unlitv1.2', (1, 1, 1, 1), floats={'_BuildSwitch': 1})
    material('Props', 'Unlit/Color', (1, 1, 1, 1))


def obj(name, mesh, mat, pos, rot=(0, 0, 0), scale=(1, 1, 1), layer=None):
    o = {'name': name, 'position': list(pos), 'rotation': list(rot), 'scale': list(scale),
         'components': [{'kind': 'MeshRenderer',
                         'fields': {'mesh': 'Art/Meshes/' + mesh, 'material': 'Art/Materials/' + mat}}]}
    if layer is not None:
        o['layer'] = layer
    return o


def preview_scene():
    r = R * math.sqrt(3) / 2
    cells = []
    kinds = ['Grass', 'Grass', 'Stone', 'HalfDirty', 'Dirty', 'Grass', 'Grass']
    for i, (x, y) in enumerate([(0, 0), (1, 0), (0, 1), (-1, 1), (-1, 0), (0, -1), (1, -1)] +
                               [(2, -1), (2, 0), (1, 1), (-2, 1), (-2, 2), (-1, 2), (0, 2)]):
        pos = (r * (2 * x + y), 0, 1.5 * R * y)
        cells.append(obj('cell_%d_%d' % (x, y), 'Cell', kinds[i % len(kinds)], pos))
    def at(x, y, dy=0.0):
        return (r * (2 * x + y), dy, 1.5 * R * y)
    objects = [
        {'name': 'Main Camera', 'tag': 'MainCamera', 'rotation': [45, 30, 0],
         'position': [-14, 28.3, -24.5],
         'components': [{'kind': 'Camera', 'fields': {
             'orthographic': True, 'orthographicSize': 9, 'farClipPlane': 200,
             'backgroundColor': [0.55, 0.76, 0.93, 1]}}]},
        {'name': 'cell_root', 'children': cells},
        obj('House', 'House', 'Building', at(0, 0)),
        obj('Tower', 'Tower', 'Building', at(1, 0)),
        obj('Preview', 'House', 'BuildingPreview', at(2, 0, 0.6)),
        obj('Tree', 'Tree', 'Props', at(-1, 1, 0), scale=(1.2, 1.2, 1.2)),
        obj('Tree2', 'Tree', 'Props', at(-1, 2, 0)),
        obj('Chest', 'Chest', 'Props', at(0, 1)),
        obj('Marker', 'Marker', 'Props', at(-1, 0)),
        obj('MaskGreen', 'Mask', 'MaskGreen', at(0, -1)),
        obj('MaskRed', 'Mask', 'MaskRed', at(1, -1)),
        obj('MaskBlue', 'Mask', 'MaskBlue', at(2, -1)),
        obj('Cloud', 'Cloud', 'Cloud', at(-2, 1, 0.3)),
        obj('Cloud2', 'Cloud', 'Cloud', at(-2, 2, 0.3), rot=(0, 50, 0)),
        obj('Cloud3', 'Cloud', 'Cloud', at(0, 2, 0.3), rot=(0, 110, 0)),
    ]
    path = os.path.join(OUT, 'Scenes', 'ArtPreview.json')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump({'objects': objects}, f, indent=1)
        f.write('\n')


# ---- Buildings: every type and level of the building tables, and their damaged models ----

def cyl(m, n, r0, r1, y0, y1, colour, cx=0.0, cz=0.0, top=None, cap=True, start=math.pi / 2):
    m.prism(ring(n, r0, y0, start, cx, cz), ring(n, r1, y1, start, cx, cz), colour, top, cap)


def cone(m, n, r, y0, y1, colour, cx=0.0, cz=0.0, start=math.pi / 2):
    rr = ring(n, r, y0, start, cx, cz)
    tip = (cx, y1, cz)
    for i in range(n):
        m.face([rr[i], tip, rr[(i + 1) % n]], colour)


def gable(m, x0, x1, z0, z1, y0, y1, roof, wall, over=0.2, ridge_x=True, missing=False):
    """A roof over the box (x0..x1, z0..z1) from eaves y0 to ridge y1; its ridge runs along x
    (or z). `missing`: the south slope is gone, the rafters and the dark loft show."""
    if not ridge_x:
        m.at(yaw=90, pivot=((x0 + x1) / 2, 0, (z0 + z1) / 2))
        cx, cz, hx, hz = (x0 + x1) / 2, (z0 + z1) / 2, (z1 - z0) / 2, (x1 - x0) / 2
        x0, x1, z0, z1 = cx - hx, cx + hx, cz - hz, cz + hz
    zm = (z0 + z1) / 2
    a, b = (x0 - over, y0 - 0.05, z0 - over), (x1 + over, y0 - 0.05, z0 - over)
    c, d = (x1 + over, y0 - 0.05, z1 + over), (x0 - over, y0 - 0.05, z1 + over)
    ra, rb = (x0 - over, y1, zm), (x1 + over, y1, zm)
    m.face([c, rb, ra, d], roof)
    m.face([(x1, y0, z0), (x1, y1 - 0.05, zm), (x1, y0, z1)], wall)
    m.face([(x0, y0, z1), (x0, y1 - 0.05, zm), (x0, y0, z0)], wall)
    if missing:
        m.face([(x0, y0, z0), (x0, y1 - 0.1, zm), (x1, y1 - 0.1, zm), (x1, y0, z0)], PALETTE['dark'])
        for k in range(4):
            x = x0 + (x1 - x0) * (k + 0.5) / 4
            box(m, x - 0.06, y0, z0 - 0.05, x + 0.06, y0 + 0.1, zm, PALETTE['wood'])
        # The east half of the slope is left, sagging from the ridge.
        xm = x0 + (x1 - x0) * 0.5
        m.at(pitch=-12, pivot=(0, y1, zm))
        m.face([(xm, y0 - 0.05, z0 - over), (xm, y1, zm), rb, b], roof)
        m.pop()
    else:
        m.face([a, ra, rb, b], roof)
        # A ridge cap and a dark eave edge frame the slope.
        box(m, x0 - over, y1 - 0.06, zm - 0.08, x1 + over, y1 + 0.06, zm + 0.08,
            tuple(c * 0.7 for c in roof))
        m.face([(a[0], a[1] - 0.08, a[2] - 0.01), a, b, (b[0], b[1] - 0.08, b[2] - 0.01)],
               tuple(c * 0.6 for c in roof))
        # Rows of tiles: darker bands across the slope catch the eye from above.
        rows = max(2, int((y1 - y0) / 0.35))
        for k in range(1, rows):
            t = k / rows
            p0 = tuple(a[i] + (ra[i] - a[i]) * t for i in range(3))
            p1 = tuple(b[i] + (rb[i] - b[i]) * t for i in range(3))
            lift = (0, 0.03, -0.02)
            q0, q1 = tuple(p0[i] + lift[i] for i in range(3)), tuple(p1[i] + lift[i] for i in range(3))
            drop = tuple((a[i] - ra[i]) * 0.05 for i in range(3))
            m.face([q0, tuple(q0[i] + drop[i] for i in range(3)), tuple(q1[i] + drop[i] for i in range(3)), q1][::-1],
                   tuple(c * 0.82 for c in roof))
    if not ridge_x:
        m.pop()


def window(m, x, y, z, w=0.32, h=0.38, colour=None):
    # On a south wall at z: a frame and a pane.
    box(m, x - w / 2 - 0.05, y - 0.05, z - 0.04, x + w / 2 + 0.05, y + h + 0.05, z, PALETTE['cream'])
    box(m, x - w / 2, y, z - 0.06, x + w / 2, y + h, z - 0.03, colour or PALETTE['window'])


def flag(m, x, y, z, h, colour):
    cyl(m, 5, 0.05, 0.04, y, y + h, PALETTE['wood'], x, z)
    m.face([(x, y + h - 0.05, z), (x, y + h - 0.5, z), (x + 0.6, y + h - 0.28, z - 0.05)], colour)


def crops(m, x0, x1, z0, z1, rows, colour, height, dead=False):
    for r in range(rows):
        z = z0 + (z1 - z0) * (r + 0.5) / rows
        n = max(2, int((x1 - x0) / 0.45))
        for i in range(n):
            x = x0 + (x1 - x0) * (i + 0.5) / n
            if dead:
                # Flattened and brown: lying tufts.
                m.at(offset=(x, 0.1, z), roll=40 if (i + r) % 2 else -35, pitch=-15)
                cone(m, 4, 0.14, 0, height * 0.8, PALETTE['dead'])
                m.pop()
            else:
                cone(m, 5, 0.16, 0.05, 0.05 + height, colour, x, z)


def plot(m, x0, x1, z0, z1, dead=False):
    box(m, x0, 0, z0, x1, 0.12, z1, PALETTE['soil'] if not dead else (0.48, 0.38, 0.28))
    for r in range(3):  # furrows
        z = z0 + (z1 - z0) * (r + 0.5) / 3
        box(m, x0 + 0.08, 0.12, z - 0.05, x1 - 0.08, 0.14, z + 0.05, (0.56, 0.40, 0.27))


def fence(m, x0, x1, z, posts, broken=False):
    for i in range(posts):
        x = x0 + (x1 - x0) * i / (posts - 1)
        if broken and i % 2:
            m.at(offset=(x, 0, z), roll=60, pitch=10)
            box(m, -0.05, 0, -0.05, 0.05, 0.45, 0.05, PALETTE['wood'])
            m.pop()
        else:
            box(m, x - 0.05, 0, z - 0.05, x + 0.05, 0.5, z + 0.05, PALETTE['wood'])
    if not broken:
        box(m, x0, 0.3, z - 0.03, x1, 0.38, z + 0.03, PALETTE['plank'])


def rubble(m, spots):
    for k, (x, z, size) in enumerate(spots):
        colour = PALETTE['stone'] if k % 3 else PALETTE['plank']
        m.at(offset=(x, 0, z), yaw=37 * k, roll=12 * ((k % 3) - 1))
        box(m, -size, 0, -size * 0.7, size, size * 0.8, size * 0.7, colour)
        m.pop()


def scorch(m, x, z, r, y=0.02):
    pts = []
    for i in range(9):
        a = 2 * math.pi * i / 9
        k = 0.7 + 0.3 * ((i * 7) % 5) / 4
        pts.append((x + r * k * math.cos(a), y, z + r * k * math.sin(a)))
    m.face(list(reversed(pts)), PALETTE['scorch'], (0, 1, 0))


def soot(m, x0, x1, y0, y1, z):
    # A blackened patch on a south wall.
    m.face([(x0, y0, z - 0.02), (x0 + 0.1, y1, z - 0.02), (x1, y1 * 0.9, z - 0.02), (x1 - 0.1, y0, z - 0.02)],
           PALETTE['scorch'])


def farm(level, broken=False):
    m = Mesh()
    plot_x1 = 0.3 if level == 1 else 0.4
    plot(m, -1.9, plot_x1, -1.5, 0.7 if level == 1 else 1.0, broken)
    colour = PALETTE['sprout'] if level == 1 else PALETTE['wheat']
    crops(m, -1.75, plot_x1 - 0.15, -1.35, 0.55 if level == 1 else 0.85, 3,
          colour, 0.35 + 0.15 * level, dead=broken)
    if level == 1:
        # A small shed.
        box(m, 0.6, 0, -0.3, 1.7, 0.9, 0.8, PALETTE['cream'])
        gable(m, 0.6, 1.7, -0.3, 0.8, 0.9, 1.5, PALETTE['roof'], PALETTE['cream'],
              missing=broken)
        box(m, 0.95, 0, -0.33, 1.35, 0.62, -0.3, PALETTE['wood'])
        fence(m, -1.9, 0.3, -1.75, 5, broken)
    else:
        # A red barn with white trim; level 3 adds a silo, a second loft and a flag.
        h = 1.3 if level == 2 else 1.6
        box(m, 0.55, 0, -0.6, 1.95, h, 1.0, PALETTE['barn'])
        for x in (0.55, 1.95):
            box(m, x - 0.05, 0, -0.63, x + 0.05, h, -0.58, PALETTE['cream'])
        gable(m, 0.55, 1.95, -0.6, 1.0, h, h + 0.7, PALETTE['slate'], PALETTE['barn'],
              missing=broken)
        box(m, 0.95, 0, -0.64, 1.55, 0.85, -0.6, PALETTE['wood'])
        box(m, 1.22, 0, -0.66, 1.28, 0.85, -0.63, PALETTE['cream'])
        window(m, 1.25, h - 0.05 + 0.15, -0.62, 0.3, 0.3)
        fence(m, -1.9, 0.4, -1.8, 6, broken)
        if level == 3:
            cyl(m, 8, 0.45, 0.45, 0, 2.4, PALETTE['cream'], -1.5, 1.6, cap=False)
            for y in (0.6, 1.3, 2.0):
                cyl(m, 8, 0.47, 0.47, y, y + 0.08, PALETTE['stone'], -1.5, 1.6)
            # A dome cap.
            for y0, y1, r0, r1 in ((2.4, 2.65, 0.5, 0.38), (2.65, 2.8, 0.38, 0.15)):
                cyl(m, 8, r0, r1, y0, y1, PALETTE['roof'], -1.5, 1.6)
            if not broken:
                flag(m, 1.25, h + 0.8, 0.2, 0.9, PALETTE['gold'])
    if broken:
        scorch(m, 1.0, -0.9, 0.5)
        scorch(m, -0.9, -0.3, 0.35, 0.15)
        rubble(m, [(0.3, -1.1, 0.16), (1.9, -0.9, 0.12), (0.7, -1.5, 0.1), (-0.2, 0.9, 0.13)])
        soot(m, 1.0, 1.7, 0.1, 0.7, -0.6 if level > 1 else -0.3)
    m.write('Farm_Lv%d%s' % (level, '_Broken' if broken else ''))


def crystal(m, cx, y, cz, r, h, colour):
    mid = ring(6, r, y + h * 0.45, cx=cx, cz=cz)
    top, bottom = (cx, y + h, cz), (cx, y, cz)
    for i in range(6):
        m.face([mid[i], top, mid[(i + 1) % 6]], colour)
        m.face([mid[(i + 1) % 6], bottom, mid[i]], tuple(c * 0.8 for c in colour))


def purifier(level, broken=False):
    m = Mesh()
    # Stands at the corner the three cells share: a platform over all three.
    cyl(m, 6, 2.3, 2.2, 0, 0.25, PALETTE['stone'], start=math.pi / 6)
    cyl(m, 6, 1.9, 1.85, 0.25, 0.4, PALETTE['cream'], start=math.pi / 6)
    # Basins of clean water on the platform.
    for a in (210, 330, 90):
        x, z = 1.35 * math.cos(math.radians(a)), 1.35 * math.sin(math.radians(a))
        cyl(m, 6, 0.42, 0.45, 0.4, 0.65, PALETTE['stone'], x, z, top=(PALETTE['scorch'] if broken
                                                                        else PALETTE['water']))
    body = 2.6 if level == 1 else 3.6
    if broken:
        body *= 0.55
        cyl(m, 8, 0.95, 0.85, 0.4, 0.4 + body, PALETTE['stone'])
        # A jagged broken top.
        rr = ring(8, 0.85, 0.4 + body)
        for i in range(0, 8, 2):
            m.face([rr[i], (rr[i][0] * 0.9, 0.4 + body + 0.45, rr[i][2] * 0.9), rr[(i + 1) % 8]],
                   PALETTE['stone'])
        soot(m, -0.4, 0.4, 0.5, 0.4 + body, -0.9)
        # The fallen crystal, dull, and the roof in pieces.
        m.at(offset=(1.0, 0.45, -1.2), roll=75, yaw=20)
        crystal(m, 0, 0, 0, 0.35, 1.1, (0.45, 0.5, 0.55))
        m.pop()
        m.at(offset=(-1.3, 0.4, -0.7), pitch=-25, yaw=30)
        cone(m, 8, 0.9, 0, 0.8, PALETTE['blue'] if level == 1 else PALETTE['slate'])
        m.pop()
        rubble(m, [(0.4, -1.6, 0.18), (-0.5, -1.5, 0.14), (1.6, 0.2, 0.16), (-1.7, 0.5, 0.15),
                   (0.9, -0.6, 0.12)])
        scorch(m, 0.2, -1.1, 0.6, 0.42)
        if level == 2:
            # The keeper's house stands, its roof broken in.
            box(m, -2.0, 0.4, -0.4, -1.1, 1.3, 0.6, PALETTE['cream'])
            gable(m, -2.0, -1.1, -0.4, 0.6, 1.3, 1.8, PALETTE['roof'], PALETTE['cream'],
                  missing=True)
            soot(m, -1.9, -1.3, 0.5, 1.1, -0.4)
    else:
        cyl(m, 8, 0.95, 0.8, 0.4, 0.4 + body, PALETTE['stone'])
        for y in ([1.4] if level == 1 else [1.4, 2.6]):
            cyl(m, 8, 0.98, 0.95, y, y + 0.15, PALETTE['cream'])
        window(m, 0, 0.4 + body * 0.55, -0.86, 0.3, 0.45)
        box(m, -0.3, 0.4, -0.92, 0.3, 1.2, -0.82, PALETTE['wood'])
        top = 0.4 + body
        cyl(m, 8, 1.1, 1.1, top, top + 0.2, PALETTE['wood'])
        roof = PALETTE['blue'] if level == 1 else PALETTE['slate']
        if level == 1:
            # An open crown: four posts round the crystal, a small cap.
            for a in range(4):
                x, z = 0.8 * math.cos(a * math.pi / 2 + 0.4), 0.8 * math.sin(a * math.pi / 2 + 0.4)
                box(m, x - 0.08, top + 0.2, z - 0.08, x + 0.08, top + 1.3, z + 0.08, PALETTE['wood'])
            cone(m, 8, 1.2, top + 1.3, top + 2.1, roof)
            crystal(m, 0, top + 0.3, 0, 0.32, 0.9, PALETTE['crystal'])
        else:
            # A taller crown with a big crystal floating over it, and a flag.
            cyl(m, 8, 1.0, 0.9, top + 0.2, top + 0.9, PALETTE['cream'])
            cone(m, 8, 1.25, top + 0.9, top + 1.6, roof)
            crystal(m, 0, top + 1.75, 0, 0.45, 1.3, PALETTE['crystal'])
            flag(m, 0.9, top + 0.2, -0.3, 1.6, PALETTE['roof'])
            # A side house for the keeper.
            box(m, -2.0, 0.4, -0.4, -1.1, 1.3, 0.6, PALETTE['cream'])
            gable(m, -2.0, -1.1, -0.4, 0.6, 1.3, 1.8, PALETTE['roof'], PALETTE['cream'])
    m.write('Tower_Lv%d%s' % (level, '_Broken' if broken else ''))


def crate(m, x, z, s=0.35, y=0.0):
    box(m, x - s, y, z - s, x + s, y + 2 * s, z + s, PALETTE['plank'])
    box(m, x - s - 0.02, y + s - 0.05, z - s - 0.02, x + s + 0.02, y + s + 0.05, z + s + 0.02,
        PALETTE['wood'])


def barrel(m, x, z):
    cyl(m, 8, 0.28, 0.3, 0, 0.35, PALETTE['wood'], x, z, cap=False)
    cyl(m, 8, 0.3, 0.28, 0.35, 0.7, PALETTE['wood'], x, z, top=PALETTE['plank'])


def store(level):
    m = Mesh()
    # Seven cells: a yard of packed earth and a long wooden hall.
    cyl(m, 6, 6.4, 6.3, 0, 0.12, (0.78, 0.66, 0.48), start=math.pi / 2)
    x0, x1, z0, z1 = -3.2, 3.2, -1.6, 2.0
    box(m, x0, 0.12, z0, x1, 2.2, z1, PALETTE['plank'])
    for x in (x0, -1.1, 1.1, x1):
        box(m, x - 0.12, 0.12, z0 - 0.1, x + 0.12, 2.2, z0 + 0.05, PALETTE['wood'])
    gable(m, x0, x1, z0, z1, 2.2, 3.6, PALETTE['roof'], PALETTE['plank'], over=0.3)
    box(m, -0.8, 0.12, z0 - 0.08, 0.8, 1.7, z0, PALETTE['wood'])  # the big door
    box(m, -0.04, 0.12, z0 - 0.1, 0.04, 1.7, z0 - 0.07, PALETTE['plank'])
    window(m, -2.2, 1.2, z0 - 0.01, 0.5, 0.45)
    window(m, 2.2, 1.2, z0 - 0.01, 0.5, 0.45)
    for x, z in ((-4.2, -1.4), (-3.6, -2.4), (4.0, -1.2)):
        crate(m, x, z)
    crate(m, -4.2, -1.4, 0.28, 0.7)
    barrel(m, 3.6, -2.3)
    barrel(m, 4.3, -2.0)
    if level == 2:
        # A loft with its own roof, a second wing, a chimney and flags.
        box(m, -1.0, 3.0, -0.3, 1.0, 4.2, 0.9, PALETTE['cream'])
        window(m, 0, 3.35, -0.31, 0.45, 0.45)
        gable(m, -1.0, 1.0, -0.3, 0.9, 4.2, 4.9, PALETTE['slate'], PALETTE['cream'])
        box(m, 3.2, 0.12, -0.6, 5.0, 1.6, 2.0, PALETTE['cream'])
        gable(m, 3.2, 5.0, -0.6, 2.0, 1.6, 2.4, PALETTE['slate'], PALETTE['cream'])
        window(m, 4.1, 0.6, -0.61, 0.5, 0.45)
        box(m, -2.5, 2.8, 0.9, -2.0, 4.3, 1.4, PALETTE['stone'])
        flag(m, x0 - 0.2, 3.0, z0 - 0.3, 1.6, PALETTE['gold'])
        flag(m, x1 + 0.2, 3.0, z0 - 0.3, 1.6, PALETTE['gold'])
        for x, z in ((-2.2, -3.6), (-1.4, -3.9)):
            crate(m, x, z, 0.3)
    m.write('Store_Lv%d' % level)


def building_template(name, folder, mesh, material, collider, root_y, scale=1.0):
    data = {
        'name': name,
        'components': [{'kind': 'BoxCollider',
                        'fields': {'center': [0, 1, 0], 'size': collider}}],
        'children': [
            {'name': 'Root', 'position': [0, root_y, 0]},
            {'name': 'Model', 'scale': [scale] * 3,
             'components': [{'kind': 'MeshRenderer', 'fields': {
                'mesh': 'Art/Meshes/' + mesh, 'material': 'Art/Materials/' + material}}]},
        ],
    }
    path = os.path.join(OUT, '..', 'Building', folder, name + '.json')
    with open(path, 'w') as f:
        json.dump(data, f, separators=(', ', ': '))
        f.write('\n')


def buildings():
    for level in (1, 2, 3):
        farm(level)
        building_template('Farm_Lv%d' % level, 'Farm', 'Farm_Lv%d' % level, 'Building',
                          [3, 2, 3], 2.5, 1.25)
    for level in (1, 2):
        farm(level, broken=True)
        building_template('Farm_Lv%d_Broken' % level, 'Farm', 'Farm_Lv%d_Broken' % level,
                          'BuildingBroken', [3, 2, 3], 2.5, 1.25)
        purifier(level)
        purifier(level, broken=True)
        # Three cells meet under a tower: its platform spans them.
        building_template('Tower_Lv%d' % level, 'Tower', 'Tower_Lv%d' % level, 'Building',
                          [3, 2, 3], 2.5, 1.35)
        building_template('Tower_Lv%d_Broken' % level, 'Tower', 'Tower_Lv%d_Broken' % level,
                          'BuildingBroken', [3, 2, 3], 2.5, 1.35)
        store(level)
        building_template('Store_Lv%d' % level, 'Store', 'Store_Lv%d' % level, 'Building',
                          [8, 2, 8], 3)


# ---- Effects: animated meshes (no particles) played by the timeline director ----
# Every part is hidden or scaled to nothing at time 0, so a director that stops (and goes
# back to 0) leaves nothing behind for the frame before its copy goes.

FX_CAMERA = [50, 0, 0]  # flat shapes turned to face the map camera
STAR = 1.9  # stars read at the map's zoom only this big


def bright(m, pts, colour):
    """A face in flat colour, no light: effects glow."""
    base = len(m.p)
    for q in pts:
        m.p.append(q)
        m.n.append((0, 1, 0))
        m.c.append(colour)
    for i in range(1, len(pts) - 1):
        m.t += [base, base + i, base + i + 1]


def fx_meshes():
    m = Mesh()  # a flat ring on the ground, outer radius 1
    n = 28
    for i in range(n):
        a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
        p = lambda r, a: (r * math.cos(a), 0.0, r * math.sin(a))
        bright(m, [p(0.7, a0), p(0.7, a1), p(1.0, a1), p(1.0, a0)], (1, 1, 1))
    m.write('Fx_Ring')
    m = Mesh()  # a soft ball, lit gently so it stays bright
    blob(m, 0, 0, 0, 0.5, PALETTE['white'], squash=0.85)
    m.at(pitch=180)
    blob(m, 0, 0, 0, 0.5, PALETTE['white'], squash=0.6)
    m.pop()
    m.c = [tuple(min(1.0, 0.35 + 0.7 * ch) for ch in c) for c in m.c]
    m.write('Fx_Puff')
    m = Mesh()  # a drop: pointed on top
    rr = ring(6, 0.13, 0.1)
    for i in range(6):
        m.face([rr[i], (0, 0.42, 0), rr[(i + 1) % 6]], PALETTE['white'])
        m.face([rr[(i + 1) % 6], (0, -0.02, 0), rr[i]], (0.85, 0.9, 1.0))
    m.write('Fx_Drop')
    m = Mesh()  # a four-pointed star in the x-y plane, a white heart
    pts = []
    for i in range(8):
        a = math.pi / 2 + i * math.pi / 4
        r = 0.5 if i % 2 == 0 else 0.14
        pts.append((r * math.cos(a), r * math.sin(a), 0))
    for i in range(8):
        bright(m, [(0, 0, 0), pts[i], pts[(i + 1) % 8]], (1, 1, 1))
    bright(m, [(0.07 * math.cos(a * math.pi / 3), 0.07 * math.sin(a * math.pi / 3), -0.01)
               for a in range(6)], (1, 1, 1))
    m.write('Fx_Star')
    m = Mesh()  # a leaf in the x-y plane
    out = [(0.0, -0.35)] + [(0.22 * math.sin(math.pi * k / 6), -0.35 + 0.7 * k / 6)
                            for k in range(1, 6)] + [(0.0, 0.35)]
    back = [(-x, y) for x, y in reversed(out[1:-1])]
    shape = out + back
    bright(m, [(x, y, 0) for x, y in shape], (1, 1, 1))
    bright(m, [(-0.02, -0.33, -0.01), (0.02, -0.33, -0.01), (0.01, 0.3, -0.01), (-0.01, 0.3, -0.01)],
           (0.75, 0.9, 0.7))
    m.write('Fx_Leaf')


def fx_materials():
    for name, colour in (('FxWater', (0.55, 0.82, 1.0, 0.95)), ('FxWhite', (1, 1, 1, 0.95)),
                         ('FxGold', (1.0, 0.86, 0.36, 1)), ('FxGreen', (0.55, 0.92, 0.42, 1)),
                         ('FxDust', (0.96, 0.91, 0.80, 0.92)), ('FxMint', (0.70, 1.0, 0.85, 0.9))):
        material(name, 'Unlit/Color', colour, transparent=True)


def clip(start, end, a=(0, 0, 0), b=(0, 0, 0), ease='', ca=None, cb=None):
    c = {'start': round(start, 3), 'end': round(end, 3),
         'from': [round(v, 3) for v in a], 'to': [round(v, 3) for v in b]}
    if ease:
        c['ease'] = ease
    if ca is not None:
        c['fromColor'], c['toColor'] = list(ca), list(cb)
    return c


class Fx:
    """One effect template: parts under the copy's root and the tracks that move them."""

    def __init__(self, name, duration, destroy=False):
        self.name, self.duration, self.destroy = name, duration, destroy
        self.children, self.tracks = [], []

    def part(self, name, mesh, mat, pos=(0, 0, 0), rot=(0, 0, 0), scale=(0, 0, 0), show=None):
        self.children.append({'name': name, 'position': list(pos), 'rotation': list(rot),
                              'scale': list(scale), 'components': [{'kind': 'MeshRenderer',
                              'fields': {'mesh': 'Art/Meshes/' + mesh,
                                         'material': 'Art/Materials/' + mat}}]})
        if show:
            self.track('activation', name, [clip(show[0], show[1])])

    def track(self, kind, target, clips):
        self.tracks.append({'kind': kind, 'target': target, 'clips': clips})

    def fade(self, target, start, end, colour=(1, 1, 1), ease='InQuad', alpha=1.0):
        self.track('tint', target, [clip(start, end, ease=ease, ca=list(colour) + [alpha],
                                         cb=list(colour) + [0])])

    def sound(self, path):
        self.children.append({'name': 'Sound', 'components': [{'kind': 'AudioSource', 'fields': {
            'clip': path, 'playOnAwake': True}}]})

    def write(self, extra_children=()):
        fields = {'duration': self.duration, 'tracks': self.tracks}
        if self.destroy:
            fields['destroyOnStop'] = True
        data = {'name': self.name, 'components': [{'kind': 'Director', 'fields': fields}],
                'children': list(extra_children) + self.children}
        path = os.path.join(OUT, '..', 'Effect', self.name + '.json')
        with open(path, 'w') as f:
            json.dump(data, f, separators=(',', ':'))
            f.write('\n')


def around(n, radius, y=0.0, turn=0.0):
    return [(radius * math.cos(turn + 2 * math.pi * i / n), y,
             radius * math.sin(turn + 2 * math.pi * i / n)) for i in range(n)]


def ripple(fx, name, mat, start, end, r0, r1, y=0.08):
    fx.part(name, 'Fx_Ring', mat, (0, y, 0), show=(start + 0.001, end))
    fx.track('scale', name, [clip(start, end, (r0, 1, r0), (r1, 1, r1), 'OutQuad')])
    fx.fade(name, start, end, ease='InQuad')


def burst_stars(fx, prefix, n, mat, start, end, r0, r1, y0, y1, size=0.7, spin=180):
    for i, (a, b) in enumerate(zip(around(n, r0, y0, 0.3), around(n, r1, y1, 0.3))):
        name = '%s%d' % (prefix, i)
        t0 = start + 0.04 * (i % 3)
        fx.part(name, 'Fx_Star', mat, a, FX_CAMERA, show=(t0 + 0.001, end))
        fx.track('transform', name, [clip(t0, end, a, b, 'OutQuad')])
        size_i = size * STAR * (1.15 if i % 2 else 0.9)
        fx.track('scale', name, [clip(t0, t0 + 0.15, (0, 0, 0), (size_i,) * 3, 'OutBack'),
                                 clip(end - 0.25, end, (size_i,) * 3, (0, 0, 0), 'InQuad')])
        fx.track('rotation', name, [clip(t0, end, FX_CAMERA, [50, 0, spin if i % 2 else -spin])])


def fx_wash():
    # Clean water splashes over the cell: a spout, drops flying out, two ripples.
    fx = Fx('Fx_Wash', 1.0)
    fx.part('Spout', 'Fx_Puff', 'FxWater', (0, 0.1, 0), show=(0.001, 0.55))
    fx.track('scale', 'Spout', [clip(0, 0.25, (0.8, 0, 0.8), (1.3, 2.2, 1.3), 'OutBack'),
                                clip(0.25, 0.55, (1.3, 2.2, 1.3), (1.8, 0, 1.8), 'InQuad')])
    for i, (a, b) in enumerate(zip(around(8, 0.3, 0.6), around(8, 2.0, 0.1, 0.2))):
        name = 'Drop%d' % i
        top = ((a[0] + b[0]) / 2, 2.0 + 0.3 * (i % 2), (a[2] + b[2]) / 2)
        fx.part(name, 'Fx_Drop', 'FxWater', a, show=(0.05, 0.75))
        fx.track('transform', name, [clip(0.05, 0.38, a, top, 'OutQuad'),
                                     clip(0.38, 0.7, top, b, 'InQuad')])
        fx.track('scale', name, [clip(0.05, 0.2, (0, 0, 0), (2.2, 2.2, 2.2), 'OutBack'),
                                 clip(0.55, 0.75, (2.2, 2.2, 2.2), (0.5, 0.5, 0.5))])
    ripple(fx, 'Ripple0', 'FxWater', 0.0, 0.7, 0.4, 2.5)
    ripple(fx, 'Ripple1', 'FxWhite', 0.3, 1.0, 0.3, 2.2)
    fx.sound('Sound/Effect/Sfx_Wash')
    fx.write()


def fx_ground_clear():
    # The ground turns green: leaves spiral up from the cell, a green ring spreads, stars.
    fx = Fx('Fx_GroundClear', 1.0)
    ripple(fx, 'Ring', 'FxGreen', 0.0, 0.8, 0.3, 2.6)
    for i, (a, b) in enumerate(zip(around(6, 0.6, 0.2), around(6, 1.6, 2.4, 1.2))):
        name = 'Leaf%d' % i
        fx.part(name, 'Fx_Leaf', 'FxGreen', a, FX_CAMERA, show=(0.001, 0.95))
        fx.track('transform', name, [clip(0, 0.95, a, b, 'OutQuad')])
        fx.track('scale', name, [clip(0, 0.15, (0, 0, 0), (2.6, 2.6, 2.6), 'OutBack'),
                                 clip(0.7, 0.95, (2.6, 2.6, 2.6), (0, 0, 0), 'InQuad')])
        fx.track('rotation', name, [clip(0, 0.95, FX_CAMERA, [50, 0, 300 if i % 2 else -300])])
    burst_stars(fx, 'Star', 3, 'FxGold', 0.2, 0.9, 0.3, 1.2, 0.8, 1.8, 0.8)
    fx.sound('Sound/Effect/Sfx_Clear')
    fx.write()


def fx_cloud_clear():
    # The cloud over a cell breaks into puffs that drift out and melt away.
    fx = Fx('Fx_CloudClear', 1.2)
    for i, (a, b) in enumerate(zip(around(7, 0.7, 1.0, 0.4), around(7, 3.0, 1.9, 0.6))):
        name = 'Puff%d' % i
        size = 2.2 + 0.4 * (i % 3)
        fx.part(name, 'Fx_Puff', 'FxWhite', a, show=(0.001, 1.15))
        fx.track('transform', name, [clip(0, 1.15, a, b, 'OutQuad')])
        fx.track('scale', name, [clip(0, 0.2, (size * 0.8,) * 3, (size,) * 3, 'OutBack'),
                                 clip(0.2, 1.15, (size,) * 3, (size * 0.3,) * 3, 'InQuad')])
        fx.fade(name, 0.3, 1.15)
    burst_stars(fx, 'Star', 4, 'FxGold', 0.25, 1.1, 0.5, 1.8, 1.5, 2.6, 0.7)
    fx.sound('Sound/Effect/Sfx_Clear')
    fx.write()


def fx_merge():
    # Two buildings become one: a gold ring bursts, a flash, stars fly up.
    fx = Fx('Fx_Merge', 1.1, destroy=True)
    fx.part('Flash', 'Fx_Puff', 'FxWhite', (0, 0.6, 0), show=(0.001, 0.45))
    fx.track('scale', 'Flash', [clip(0, 0.2, (0.5,) * 3, (5.5, 3.5, 5.5), 'OutQuad')])
    fx.fade('Flash', 0.0, 0.4, ease='OutQuad', alpha=0.75)
    ripple(fx, 'Ring', 'FxGold', 0.0, 0.7, 0.5, 4.2, 0.2)
    ripple(fx, 'Ring2', 'FxWhite', 0.15, 0.85, 0.5, 3.4, 0.25)
    burst_stars(fx, 'Star', 8, 'FxGold', 0.1, 1.05, 1.6, 2.8, 0.8, 4.2, 1.0, 240)
    fx.sound('Sound/Effect/Sfx_Merge')
    fx.write()


def fx_build():
    # The new building lands: dust rings out from its foot as it touches the ground.
    fx = Fx('Fx_Build', 1.0, destroy=True)
    land = 0.28
    for i, (a, b) in enumerate(zip(around(9, 1.6, 0.2), around(9, 3.2, 0.5, 0.1))):
        name = 'Dust%d' % i
        fx.part(name, 'Fx_Puff', 'FxDust', a, show=(land, 0.95))
        fx.track('transform', name, [clip(land, 0.95, a, b, 'OutQuad')])
        fx.track('scale', name, [clip(land, land + 0.15, (0.4,) * 3, (2.0,) * 3, 'OutBack'),
                                 clip(land + 0.15, 0.95, (2.0,) * 3, (0.6,) * 3)])
        fx.fade(name, land + 0.2, 0.95)
    ripple(fx, 'Ring', 'FxDust', land, 0.9, 1.0, 3.8)
    burst_stars(fx, 'Star', 3, 'FxGold', land + 0.15, 0.95, 1.0, 1.6, 1.5, 3.2, 0.8)
    fx.sound('Sound/Effect/Sfx_Build')
    fx.write()


def fx_fix():
    # Repair: mint rings climb the building, stars spiral, a puff hides the swap of models.
    fx = Fx('Fx_Fix', 1.3, destroy=True)
    for k in range(3):
        name = 'Halo%d' % k
        t0 = 0.15 * k
        fx.part(name, 'Fx_Ring', 'FxMint', (0, 0.2, 0), show=(t0 + 0.001, t0 + 0.8))
        fx.track('transform', name, [clip(t0, t0 + 0.8, (0, 0.2, 0), (0, 3.6, 0), 'OutQuad')])
        fx.track('scale', name, [clip(t0, t0 + 0.8, (2.6, 1, 2.6), (1.2, 1, 1.2))])
        fx.fade(name, t0 + 0.3, t0 + 0.8)
    burst_stars(fx, 'Star', 6, 'FxWhite', 0.0, 1.0, 2.2, 1.0, 0.5, 3.8, 0.8, 360)
    fx.part('Puff', 'Fx_Puff', 'FxWhite', (0, 1.0, 0), show=(0.85, 1.3))
    fx.track('scale', 'Puff', [clip(0.85, 1.05, (1,) * 3, (5.5, 4.5, 5.5), 'OutQuad')])
    fx.fade('Puff', 0.95, 1.3)
    fx.sound('Sound/Effect/Sfx_Fix')
    fx.write()


def fx_sparkle():
    # Carries the cell's occupant in Root: it hops, lands with a squash, stars around it.
    fx = Fx('Fx_Sparkle', 0.9)
    fx.track('transform', 'Root', [clip(0, 0.25, (0, 0, 0), (0, 0.9, 0), 'OutQuad'),
                                   clip(0.25, 0.5, (0, 0.9, 0), (0, 0, 0), 'InQuad')])
    fx.track('scale', 'Root', [clip(0.5, 0.6, (1, 1, 1), (1.12, 0.86, 1.12), 'OutQuad'),
                               clip(0.6, 0.85, (1.12, 0.86, 1.12), (1, 1, 1), 'OutBack')])
    burst_stars(fx, 'Star', 6, 'FxGold', 0.05, 0.85, 1.2, 2.2, 1.0, 3.0, 0.8)
    ripple(fx, 'Ring', 'FxGold', 0.5, 0.88, 1.0, 3.0)
    fx.write([{'name': 'Root'}])


def fx_pick():
    # An item is picked up: it jumps, swells and shrinks away; a ring and stars.
    fx = Fx('Fx_Pick', 0.6)
    fx.track('transform', 'Root', [clip(0, 0.45, (0, 0, 0), (0, 2.4, 0), 'OutQuad')])
    fx.track('scale', 'Root', [clip(0, 0.18, (1, 1, 1), (1.35, 1.35, 1.35), 'OutQuad'),
                               clip(0.3, 0.6, (1.35, 1.35, 1.35), (0, 0, 0), 'InQuad')])
    ripple(fx, 'Ring', 'FxGold', 0.0, 0.5, 0.3, 1.8)
    burst_stars(fx, 'Star', 5, 'FxGold', 0.1, 0.6, 0.4, 1.5, 1.2, 2.8, 0.6)
    fx.sound('Sound/Effect/Sfx_Pick')
    fx.write([{'name': 'Root'}])


def anim_bounce():
    # The building animation of a merge: the model squashes and springs back.
    fx = Fx('Anim_BuildingBounce', 0.6)
    fx.track('scale', 'Root', [clip(0, 0.12, (1, 1, 1), (1.18, 0.78, 1.18), 'OutQuad'),
                               clip(0.12, 0.3, (1.18, 0.78, 1.18), (0.9, 1.22, 0.9), 'OutQuad'),
                               clip(0.3, 0.6, (0.9, 1.22, 0.9), (1, 1, 1), 'OutBack')])
    fx.write([{'name': 'Root'}])


def effects():
    fx_meshes()
    fx_materials()
    for make in (fx_wash, fx_ground_clear, fx_cloud_clear, fx_merge, fx_build, fx_fix,
                 fx_sparkle, fx_pick, anim_bounce):
        make()


def building_preview_scene():
    """Every building model in rows, under a camera like the map's: tools' own look."""
    names = [['Farm_Lv1', 'Farm_Lv2', 'Farm_Lv3', 'Farm_Lv1_Broken', 'Farm_Lv2_Broken'],
             ['Tower_Lv1', 'Tower_Lv2', 'Tower_Lv1_Broken', 'Tower_Lv2_Broken'],
             ['Store_Lv1', 'Store_Lv2']]
    spacing = [6.5, 7.5, 15]
    objects = [{'name': 'Main Camera', 'tag': 'MainCamera', 'rotation': [50, 0, 0],
                'position': [0, 30, -25],
                'components': [{'kind': 'Camera', 'fields': {
                    'orthographic': True, 'orthographicSize': 16, 'farClipPlane': 200,
                    'backgroundColor': [0.56, 0.84, 0.42, 1]}}]}]
    z = 12
    for row, gap in zip(names, spacing):
        x = -gap * (len(row) - 1) / 2
        for name in row:
            objects.append(obj(name, name, 'BuildingBroken' if 'Broken' in name else 'Building',
                               (x, 0, z)))
            x += gap
        z -= 10 if gap < 10 else 0
    path = os.path.join(OUT, 'Scenes', 'BuildingPreview.json')
    with open(path, 'w') as f:
        json.dump({'objects': objects}, f, indent=1)
        f.write('\n')


if __name__ == '__main__':
    for make in (cell, mask, cloud, house, tower, tree, chest, seed, windmill, ground_decor, player, marker, buildings, materials,
                 preview_scene, building_preview_scene, effects):
        make()
    print('wrote', os.path.normpath(OUT))
