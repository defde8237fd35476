#!/usr/bin/env python3
"""Makes the fight's art and its scene: the terrain with rocks, the soldier, the selection
ring, the selection box and framing icon sprites, and content/Scenes/Fight.json.

    tools/make-fight-art.py
    greenhex run --scene Scenes/Fight --render --script shot.txt   # to look at it

Meshes carry their light in vertex colours (sun from the upper left, as the map's art);
the two sides are told apart by their materials' colours."""
import json
import math
import os
import random

from artlib import cross, norm, sub, write_png_rows

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content')
SUN = (-0.45, 0.8, -0.4)
AMBIENT = 0.62


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


class Mesh:
    def __init__(self):
        self.pos, self.nrm, self.col, self.tri = [], [], [], []

    def quad(self, p, colour, outward):
        """Four corners in order round the face; wound so the face looks along `outward`
        (the winding both the renderer and the navigation build read as the front)."""
        n = norm(cross(sub(p[1], p[0]), sub(p[2], p[0])))
        if dot(n, outward) < 0:
            p = [p[0], p[3], p[2], p[1]]
            n = tuple(-c for c in n)
        light = AMBIENT + (1 - AMBIENT) * max(0.0, dot(n, norm(SUN)))
        c = tuple(min(1.0, ch * light) for ch in colour)
        base = len(self.pos)
        for v in p:
            self.pos.append(v)
            self.nrm.append(n)
            self.col.append(c)
        self.tri += [base, base + 1, base + 2, base, base + 2, base + 3]

    def box(self, cx, cz, w, d, y0, y1, colour):
        x0, x1, z0, z1 = cx - w / 2, cx + w / 2, cz - d / 2, cz + d / 2
        self.quad([(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)], colour, (0, 1, 0))
        self.quad([(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)], colour, (0, 0, -1))
        self.quad([(x0, y0, z1), (x0, y1, z1), (x1, y1, z1), (x1, y0, z1)], colour, (0, 0, 1))
        self.quad([(x0, y0, z0), (x0, y1, z0), (x0, y1, z1), (x0, y0, z1)], colour, (-1, 0, 0))
        self.quad([(x1, y0, z0), (x1, y0, z1), (x1, y1, z1), (x1, y1, z0)], colour, (1, 0, 0))

    def write(self, path):
        flat = lambda rows: [round(v, 4) for row in rows for v in row]
        data = {'positions': flat(self.pos), 'normals': flat(self.nrm), 'colors': flat(self.col),
                'triangles': self.tri}
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w') as f:
            json.dump(data, f, separators=(',', ':'))
            f.write('\n')


ROCKS = [(-7, -3, 3, 2, 1.6), (6, -4, 2.5, 3, 1.4), (0, 3, 4, 1.5, 1.2), (-10, 6, 2, 2, 1.8),
         (10, 5, 3, 2, 1.5), (-3, -10, 1.5, 1.5, 1.0), (4, 11, 2, 1.5, 1.3)]


def terrain():
    m = Mesh()
    rnd = random.Random(7)
    n, size = 10, 40.0
    step = size / n
    for i in range(n):
        for j in range(n):
            x0, z0 = -size / 2 + i * step, -size / 2 + j * step
            k = 0.94 + 0.08 * rnd.random()
            grass = (0.50 * k, 0.76 * k, 0.38 * k)
            m.quad([(x0, 0, z0), (x0, 0, z0 + step), (x0 + step, 0, z0 + step), (x0 + step, 0, z0)],
                   grass, (0, 1, 0))
    for cx, cz, w, d, h in ROCKS:
        m.box(cx, cz, w, d, 0, h, (0.70, 0.68, 0.64))
    return m


def soldier():
    m = Mesh()
    m.box(0, 0, 0.32, 0.32, 0, 0.55, (0.55, 0.55, 0.6))      # legs
    m.box(0, 0, 0.55, 0.4, 0.55, 1.2, (1, 1, 1))               # body: the side's colour
    m.box(0, 0, 0.34, 0.34, 1.2, 1.55, (0.98, 0.84, 0.70))    # head
    m.box(0, 0.05, 0.6, 0.1, 1.5, 1.62, (1, 1, 1))             # helmet brim
    m.box(0.36, 0.12, 0.08, 0.08, 0.3, 1.75, (0.55, 0.40, 0.25))  # spear
    return m


def ring():
    m = Mesh()
    segs, r0, r1, y = 32, 0.55, 0.72, 0.04
    for s in range(segs):
        a0, a1 = 2 * math.pi * s / segs, 2 * math.pi * (s + 1) / segs
        p = [(r0 * math.cos(a0), y, r0 * math.sin(a0)), (r1 * math.cos(a0), y, r1 * math.sin(a0)),
             (r1 * math.cos(a1), y, r1 * math.sin(a1)), (r0 * math.cos(a1), y, r0 * math.sin(a1))]
        m.quad(p, (1, 1, 1), (0, 1, 0))
    return m


def write_png(path, w, h, pixel):
    write_png_rows(path, w, h,
                   ([pixel(x + 0.5, y + 0.5) for x in range(w)] for y in range(h)))


def selection_box(x, y):
    edge = min(x, y, 32 - x, 32 - y)
    if edge < 2:
        return (0.55, 1.0, 0.55, 0.95)
    return (0.45, 0.95, 0.45, 0.22)


def camera_locked(x, y):
    cx, cy = 32, 32
    d = math.hypot(x - cx, y - cy)
    if d > 30:
        return (0, 0, 0, 0)
    if d > 27:
        return (1, 1, 1, 0.95)
    # A lens and four corner marks: "the camera keeps the platoon in frame".
    if d < 9:
        return (1, 0.85, 0.3, 1)
    if abs(x - cx) > 11 and abs(y - cy) > 11 and (abs(x - cx) < 15 or abs(y - cy) < 15) \
            and abs(x - cx) < 19 and abs(y - cy) < 19:
        return (1, 1, 1, 1)
    return (0.12, 0.16, 0.24, 0.85)


def materials():
    out = {
        'FightTerrain': {'shader': 'Unlit/Color', 'color': [1, 1, 1, 1]},
        'FightLocals': {'shader': 'Unlit/Color', 'color': [0.38, 0.58, 1.0, 1]},
        'FightForeigners': {'shader': 'Unlit/Color', 'color': [1.0, 0.42, 0.36, 1]},
        'FightRing': {'shader': 'Unlit/Color', 'color': [0.5, 1.0, 0.5, 1], 'transparent': True},
    }
    for name, m in out.items():
        with open(os.path.join(ROOT, 'Art', 'Materials', name + '.json'), 'w') as f:
            json.dump(m, f)
            f.write('\n')


# --- the scene -------------------------------------------------------------------------

UNITS_LAYER = 8


def unit(name, side, x, z, yaw):
    path = side + '/' + name  # references in a scene start at a root
    material = 'Art/Materials/FightLocals' if side == 'Locals' else 'Art/Materials/FightForeigners'
    return {
        'name': name, 'tag': side, 'layer': UNITS_LAYER, 'position': [x, 0, z],
        'rotation': [0, yaw, 0],
        'components': [
            {'kind': 'Unit', 'fields': {'template': 'Units/' + ('Soldier' if side == 'Locals' else 'Raider')}},
            {'kind': 'NavMeshAgent', 'fields': {'radius': 0.35, 'speed': 3.5}},
            {'kind': 'Animator', 'fields': {
                'defaultState': 'idle',
                'triggers': {'DoAttack': 'attack', 'DoAttack1': 'attack2', 'Hit': 'hit',
                             'InterruptAttack': 'idle', 'DoDeath': 'death'},
                'states': [
                    {'name': 'idle', 'length': 1, 'loop': True},
                    {'name': 'attack', 'length': 0.6, 'next': 'idle',
                     'events': [{'at': 0.01, 'function': 'Play'}, {'at': 0.5, 'function': 'Damage'}]},
                    {'name': 'attack2', 'length': 0.6, 'next': 'idle',
                     'events': [{'at': 0.01, 'function': 'Play'}, {'at': 0.5, 'function': 'Damage'}]},
                    {'name': 'hit', 'length': 0.5, 'next': 'idle',
                     'events': [{'at': 0.01, 'function': 'Play'}, {'at': 0.5, 'function': 'Damage'}]},
                    {'name': 'death', 'length': 1,
                     'events': [{'at': 0.01, 'function': 'Fall'}]}]}},
            {'kind': 'BoxCollider', 'fields': {'center': [0, 0.8, 0], 'size': [0.9, 1.6, 0.9]}},
            # A lunge for every attack, and a fall at the end.
            {'kind': 'Director', 'fields': {'duration': 0.3, 'playOnAwake': False, 'tracks': [
                {'kind': 'transform', 'target': 'Body', 'clips': [
                    {'start': 0, 'end': 0.15, 'from': [0, 0, 0], 'to': [0, 0, 0.35]},
                    {'start': 0.15, 'end': 0.3, 'from': [0, 0, 0.35], 'to': [0, 0, 0]}]}]}},
            {'kind': 'FallOver', 'fields': {'target': {'ref': path + '/Body'}}},
        ],
        'children': [
            {'name': 'Body', 'components': [
                {'kind': 'MeshRenderer', 'fields': {'mesh': 'Art/Meshes/Soldier', 'material': material}}]},
            {'name': 'SelectionCircle', 'components': [
                {'kind': 'MeshRenderer', 'fields': {'mesh': 'Art/Meshes/SelectionRing',
                                                     'material': 'Art/Materials/FightRing',
                                                     'tint': [1, 1, 1, 0.3]}}]},
        ],
    }


def rect(anchor, size, pos=(0, 0), pivot=None):
    f = {'anchorMin': list(anchor), 'anchorMax': list(anchor), 'sizeDelta': list(size)}
    if pivot:
        f['pivot'] = list(pivot)
    return {'kind': 'RectTransform', 'fields': f}, list(pos) + [0]


def ui():
    box_rt, _ = rect((0, 0), (10, 10))
    icon_rt, icon_pos = rect((1, 1), (64, 64), (-50, -50))
    panel_rt, panel_pos = rect((0.5, 0), (900, 170), (0, 110))
    hint_rt, hint_pos = rect((0.5, 1), (420, 56), (0, -60))
    return {
        'name': 'UIRoot', 'components': [{'kind': 'Canvas', 'fields': {'referenceResolution': [1280, 720]}}],
        'children': [{'name': 'PanelRoot', 'components': [{'kind': 'RectTransform', 'fields': {
            'anchorMin': [0, 0], 'anchorMax': [1, 1], 'sizeDelta': [0, 0]}}], 'children': [
            {'name': 'SelectionBox', 'active': False, 'components': [
                box_rt, {'kind': 'Image', 'fields': {'sprite': 'UI/Fight/SelectionBox', 'sliced': True,
                                                     'border': [3, 3, 3, 3], 'raycastTarget': False}}]},
            {'name': 'CameraLocked', 'active': False, 'position': icon_pos, 'components': [
                icon_rt, {'kind': 'Image', 'fields': {'sprite': 'UI/Fight/CameraLocked', 'raycastTarget': False}}]},
            {'name': 'DialoguePanel', 'active': False, 'position': panel_pos, 'components': [
                panel_rt, {'kind': 'Image', 'fields': {'sprite': 'UI/Talk/TalkBox', 'sliced': True,
                                                       'raycastTarget': False}}],
             'children': [
                 {'name': 'CharName', 'position': [40, -22, 0], 'components': [
                     {'kind': 'RectTransform', 'fields': {'anchorMin': [0, 1], 'anchorMax': [0, 1],
                                                          'pivot': [0, 1], 'sizeDelta': [600, 40]}},
                     {'kind': 'RichText', 'fields': {'fontSize': 30, 'color': [1, 0.8, 0.4, 1],
                                                     'raycastTarget': False}}]},
                 {'name': 'Line', 'position': [40, -70, 0], 'components': [
                     {'kind': 'RectTransform', 'fields': {'anchorMin': [0, 1], 'anchorMax': [0, 1],
                                                          'pivot': [0, 1], 'sizeDelta': [820, 90]}},
                     {'kind': 'RichText', 'fields': {'fontSize': 28, 'color': [0.96, 0.94, 0.9, 1],
                                                     'raycastTarget': False}}]}]},
            {'name': 'SpaceHint', 'active': False, 'position': hint_pos, 'components': [
                hint_rt, {'kind': 'Image', 'fields': {'sprite': 'UI/Panel/Panel_Bar', 'sliced': True}},
                {'kind': 'Button'}],
             'children': [{'name': 'Text', 'position': [0, 0, 0], 'components': [
                 {'kind': 'RectTransform', 'fields': {'anchorMin': [0, 0], 'anchorMax': [1, 1],
                                                      'sizeDelta': [-20, -8]}},
                 {'kind': 'Text', 'fields': {'text': '按空格键或点这里继续', 'fontSize': 26,
                                             'color': [1, 1, 1, 1], 'raycastTarget': False}}]}]},
        ]}],
    }


def end_button():
    """Shown when the cut-scene ends: a tap posts FightGame_End and the story goes on."""
    return {'name': 'EndCanvas', 'active': False, 'components': [
        {'kind': 'Canvas', 'fields': {'referenceResolution': [1280, 720], 'sortingOrder': 5}}],
        'children': [{'name': 'Back', 'position': [0, -40, 0], 'components': [
            {'kind': 'RectTransform', 'fields': {'sizeDelta': [320, 80]}},
            {'kind': 'Image', 'fields': {'sprite': 'UI/Panel/Btn_Green', 'sliced': False}},
            {'kind': 'OptionEventListener', 'fields': {
                'eventType': 'FightGame_End', 'eventIndex': 0, 'root': {'ref': 'CutScene/EndCanvas'}}}],
            'children': [{'name': 'Text', 'components': [
                {'kind': 'RectTransform', 'fields': {'anchorMin': [0, 0], 'anchorMax': [1, 1],
                                                     'sizeDelta': [0, 0]}},
                {'kind': 'Text', 'fields': {'text': '凯旋', 'fontSize': 34, 'color': [1, 1, 1, 1],
                                            'raycastTarget': False}}]}]}]}


def cutscene():
    enemy = {'ref': 'EnemyPlatoon'}
    return {
        'name': 'CutScene', 'children': [end_button()], 'components': [{'kind': 'Director', 'fields': {
            'duration': 12, 'wrapMode': 'Hold', 'tracks': [
                {'kind': 'AICommandTrack', 'binding': enemy, 'clips': [
                    {'start': 0.5, 'end': 1.0, 'commandType': 1, 'targetPosition': [0, 0, -7]}]},
                {'kind': 'DialogueTrack', 'clips': [
                    {'start': 1.0, 'end': 3.5, 'characterName': '斥候', 'dialogueSize': 28,
                     'dialogueLine': '敌人从北边的石头后面压过来了！框选我们的士兵，右键点地面或敌人下令。',
                     'hasToPause': True},
                    {'start': 8.5, 'end': 11.5, 'characterName': '斥候', 'dialogueSize': 30,
                     'dialogueLine': '敌人被打退了，干得好！', 'hasToPause': True}]},
                {'kind': 'TimeMachineTrack', 'clips': [
                    {'start': 4.0, 'end': 4.1, 'action': 0, 'markerLabel': 'battle'},
                    {'start': 7.0, 'end': 7.1, 'action': 2, 'condition': 2,
                     'markerToJumpTo': 'battle', 'platoon': enemy}]},
                {'kind': 'LightTrack', 'binding': {'ref': 'Sun'}, 'clips': [
                    {'start': 0, 'end': 1.5, 'easeIn': 0, 'easeOut': 1.5, 'color': [1, 0.8, 0.6, 1],
                     'intensity': 0.8}]},
                {'kind': 'SimpleTrack', 'clips': [
                    {'start': 7.5, 'end': 7.52, 'message': 'fight: the enemy is beaten'}]},
                {'kind': 'activation', 'target': 'EndCanvas', 'clips': [{'start': 11.6, 'end': 13}]},
            ]}}],
    }


def scene():
    objects = [
        {'name': 'Sun', 'rotation': [50, -30, 0], 'components': [{'kind': 'Light'}]},
        {'name': 'Terrain', 'components': [
            {'kind': 'MeshRenderer', 'fields': {'mesh': 'Art/Meshes/FightTerrain',
                                                'material': 'Art/Materials/FightTerrain'}},
            {'kind': 'NavMeshSurface', 'fields': {}}]},
        {'name': 'GameplayDummy', 'position': [0, 0, -8]},
        {'name': 'FreeLook Dummy', 'components': [{'kind': 'FreeLookRig', 'fields': {
            'follow': {'ref': 'GameplayDummy'}, 'lookAt': {'ref': 'GameplayDummy'},
            'priority': 100, 'radius': 14, 'height': 11, 'verticalAxis': 0.5}}]},
        {'name': 'TargetGroup', 'components': [{'kind': 'TargetGroup'}]},
        {'name': 'Main Camera', 'tag': 'MainCamera', 'position': [0, 16, -20], 'rotation': [45, 0, 0],
         'components': [{'kind': 'Camera', 'fields': {'fieldOfView': 50, 'backgroundColor': [0.55, 0.75, 0.95, 1]}},
                        {'kind': 'CinemaBrain', 'fields': {'defaultBlend': 0.5}}]},
        {'name': 'Locals', 'children': [unit('Local%d' % (i + 1), 'Locals', -4 + 2 * i, -12, 0)
                                       for i in range(5)]},
        {'name': 'Foreigners', 'children': [unit('Foreigner%d' % (i + 1), 'Foreigners', -4 + 2 * i, 12, 180)
                                           for i in range(5)]},
        {'name': 'LocalPlatoon', 'components': [{'kind': 'Platoon', 'fields': {
            'units': [{'ref': 'Locals/Local%d' % (i + 1)} for i in range(5)], 'formationOffset': 1.5}}]},
        {'name': 'EnemyPlatoon', 'components': [{'kind': 'Platoon', 'fields': {
            'units': [{'ref': 'Foreigners/Foreigner%d' % (i + 1)} for i in range(5)],
            'formationOffset': 1.5}}]},
        {'name': 'GameManager', 'components': [{'kind': 'Platoon'}, {'kind': 'GameManager'}]},
        {'name': 'InputManager', 'components': [{'kind': 'InputManager', 'fields': {
            'unitsLayerMask': 1 << UNITS_LAYER, 'keyboardSpeed': 0.25, 'mouseSpeed': 0.5,
            'mainCamera': {'ref': 'Main Camera'}}}]},
        {'name': 'CameraManager', 'components': [{'kind': 'CameraManager', 'fields': {
            'gameplayDummy': {'ref': 'GameplayDummy'}, 'brain': {'ref': 'Main Camera'},
            'dummyFreeLook': {'ref': 'FreeLook Dummy'}, 'targetGroup': {'ref': 'TargetGroup'}}}]},
        ui(),
        {'name': 'UIManager', 'components': [{'kind': 'UIManager', 'fields': {
            'selectionRectangle': {'ref': 'UIRoot/PanelRoot/SelectionBox'},
            'cameraLockedIcon': {'ref': 'UIRoot/PanelRoot/CameraLocked'},
            'charNameText': {'ref': 'UIRoot/PanelRoot/DialoguePanel/CharName'},
            'dialogueLineText': {'ref': 'UIRoot/PanelRoot/DialoguePanel/Line'},
            'toggleSpacebarMessage': {'ref': 'UIRoot/PanelRoot/SpaceHint'},
            'dialoguePanel': {'ref': 'UIRoot/PanelRoot/DialoguePanel'}}}]},
        cutscene(),
    ]
    with open(os.path.join(ROOT, 'Scenes', 'Fight.json'), 'w') as f:
        json.dump({'objects': objects}, f, ensure_ascii=False, indent=1)
        f.write('\n')
    os.makedirs(os.path.join(ROOT, 'Units'), exist_ok=True)
    for name, t in {'Soldier': {'kind': 'UnitTemplate', 'faction': 0, 'health': 12, 'attackPower': 2,
                                'attackSpeed': 1, 'engageDistance': 1.2, 'guardDistance': 6},
                    'Raider': {'kind': 'UnitTemplate', 'faction': 1, 'health': 9, 'attackPower': 2,
                               'attackSpeed': 0.8, 'engageDistance': 1.2, 'guardDistance': 5}}.items():
        with open(os.path.join(ROOT, 'Units', name + '.json'), 'w') as f:
            json.dump(t, f)
            f.write('\n')


def main():
    meshes = os.path.join(ROOT, 'Art', 'Meshes')
    terrain().write(os.path.join(meshes, 'FightTerrain.json'))
    soldier().write(os.path.join(meshes, 'Soldier.json'))
    ring().write(os.path.join(meshes, 'SelectionRing.json'))
    materials()
    write_png(os.path.join(ROOT, 'UI', 'Fight', 'SelectionBox.png'), 32, 32, selection_box)
    write_png(os.path.join(ROOT, 'UI', 'Fight', 'CameraLocked.png'), 64, 64, camera_locked)
    scene()


if __name__ == '__main__':
    main()
