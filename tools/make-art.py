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

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'Art')
R = 2.7712812  # a map cell's outer radius
SUN = (-0.45, 0.8, -0.4)
AMBIENT = 0.68

PALETTE = {
    'grass': (0.56, 0.84, 0.42), 'stone': (0.74, 0.74, 0.70), 'soil': (0.66, 0.48, 0.32),
    'cream': (0.95, 0.89, 0.74), 'roof': (0.84, 0.33, 0.25), 'wood': (0.55, 0.36, 0.22),
    'leaf': (0.36, 0.72, 0.36), 'cloud': (0.97, 0.98, 1.0), 'gold': (0.98, 0.78, 0.25),
    'blue': (0.30, 0.55, 0.95), 'white': (1.0, 1.0, 1.0),
}


def norm(v):
    l = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / l for c in v)


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


SUN_N = norm(SUN)


class Mesh:
    def __init__(self):
        self.p, self.n, self.c, self.t = [], [], [], []

    def face(self, pts, colour, normal=None):
        """A flat polygon (counter-clockwise seen from its front) with baked light."""
        if normal is None:
            normal = norm(cross(sub(pts[1], pts[0]), sub(pts[2], pts[0])))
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
    m = Mesh()
    box(m, -0.5, 0, -0.35, 0.5, 0.45, 0.35, PALETTE['wood'])
    box(m, -0.52, 0.45, -0.37, 0.52, 0.65, 0.37, PALETTE['gold'])
    m.write('Chest')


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


if __name__ == '__main__':
    for make in (cell, mask, cloud, house, tower, tree, chest, marker, materials, preview_scene):
        make()
    print('wrote', os.path.normpath(OUT))
